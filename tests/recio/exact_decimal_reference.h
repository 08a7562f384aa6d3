// The printed form of a float worked out from its exact value with big
// integers, as an oracle for the runtime's conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
ReferenceDigits referenceDigits(double value);

// Positive floats whose exact decimal expansion is a tie at the 17th
// significant digit: odd m x 2^-k with m x 5^k of exactly 18 digits, up to
// 41 of them for each k.
std::vector<float> tiesAtDigit17();

// The field text: fixed-point with six decimals when 1 <= exponent <= 7,
// else one digit, six decimals and a signed two-digit exponent.
std::string referenceField(float value);

// A second exact path to the same digits and text, fast enough to run over
// every float: the floats of one binary exponent are visited in order of
// their fraction, and the exact value is kept as a decimal integer (limbs of
// 18 digits) to which the value of the step is added, so that no big number
// is ever divided. It uses no floating-point arithmetic at all.

// magnitude = 0.d1...d17 x 10^exponent, digits = d1...d17 as an integer
// (10^16 <= digits < 10^17, trailing zeros kept); zero has digits 0.
struct SweepDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
  bool halfwayAt17 = false;
};

class DecimalSweep {
 public:
  // The positive floats of biased exponent `biased` (0..254) whose fraction
  // is firstFraction, firstFraction + step, ... below 2^23.
  DecimalSweep(std::uint32_t biased, std::uint32_t firstFraction, std::uint32_t step);

  bool done() const { return fraction_ >= kFractionCount; }
  std::uint32_t bits() const { return biased_ << 23 | static_cast<std::uint32_t>(fraction_); }
  void next();
  SweepDigits digits() const;

  static constexpr std::uint64_t kFractionCount = 1u << 23;

 private:
  static constexpr int kLimbs = 8;
  using Limbs = std::uint64_t[kLimbs];

  std::uint32_t biased_;
  std::uint64_t fraction_;
  std::uint32_t step_;
  int fractionDigits_;  // value = accumulator x 10^-fractionDigits
  Limbs value_ = {};
  Limbs increment_ = {};
};

// The field text of a finite value from its 17 digits; at most 15 characters.
int sweepFieldText(const SweepDigits& d, bool negative, char (&out)[16]);

// The field text of one value by the sweep (any bit pattern).
std::string sweepReferenceField(float value);

}  // namespace unittest
