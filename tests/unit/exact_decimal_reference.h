// The printed form of a float worked out from its exact value with big
// integers, as an oracle for the runtime's conversion.
#pragma once

#include <string>

namespace unittest {

struct ReferenceDigits {
  bool finite = true;
  bool negative = false;
  std::string digits;  // 17-digit rounding, no trailing zeros; the marker when !finite
  int exponent = 0;    // magnitude = 0.digits x 10^exponent
  bool halfwayAt17 = false;  // the exact expansion was a tie at the 17th digit
  bool halfwayAt7 = false;   // the 17-digit string was a tie at the 7th digit
};

ReferenceDigits referenceDigits(float value);

// The field text: fixed-point with six decimals when 1 <= exponent <= 7,
// else one digit, six decimals and a signed two-digit exponent.
std::string referenceField(float value);

}  // namespace unittest
