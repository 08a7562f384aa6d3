// The printed form of a Real in a list-directed record: fixed-point with six
// decimals for 1 <= |x| < 10 000 000, exponential otherwise; at most seven
// significant digits.
#pragma once

#include "floating_point.h"

namespace recio {

inline constexpr int kRealFieldWidth = 15;
inline constexpr int kRealFractionDigits = 6;
inline constexpr int kRealSignificantDigits = 7;
inline constexpr int kRealExponentDigits = 2;
inline constexpr int kFixedMaxDecimalExponent = kRealFieldWidth - kRealFractionDigits - 2;
inline constexpr int kConversionDigits = 17;

// magnitude = 0.d1d2d3... x 10^exponent
struct DecimalDigits {
  bool negative = false;
  int exponent = 0;
  char digits[kConversionDigits + 1] = {};  // NUL-terminated; the marker text when !finite
  int length = 0;
  bool finite = true;
};

// The exact value rounded to 17 significant digits, halfway away from zero,
// trailing zeros dropped. Zero of either sign gives "0", exponent 0.
DecimalDigits toDecimalDigits(double value);

// Room in RealFieldText beyond the field's columns, so that the field can be
// moved with copies of a fixed size.
inline constexpr int kRealFieldTextCapacity = 24;

struct RealFieldText {
  char chars[kRealFieldTextCapacity] = {};  // the characters, then bytes of no meaning
  int length = 0;
};

inline constexpr int kMinRealFieldLength = 8;

// The characters of the number alone: kMinRealFieldLength to 15 for a finite
// value, 13 for a non-finite marker. Never fails.
RealFieldText formatRealField(Real value);

}  // namespace recio
