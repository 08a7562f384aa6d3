// A number as the user typed it in decimal, kept exactly: the digits and the
// power of ten, so that ranges can step on the typed digits and not on the
// nearest doubles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace fctable {

// digits x 10^exponent; digits has no trailing zero (0 has exponent 0).
struct TypedDecimal {
  std::int64_t digits = 0;
  int exponent = 0;
};

// The decimal a number's text spells ("-1.25e-3", ".5", "40."), when its
// significant digits number at most 18; nothing otherwise, or when the text
// is not a decimal number.
std::optional<TypedDecimal> typedDecimal(std::string_view text);

// The exponent that writes all the values with whole digits, that of the
// finest: 0.5, 2 and 0.25 are 50, 200 and 25 times 10^-2.
int finestExponent(std::initializer_list<TypedDecimal> values);

// The digits of the value written with that exponent (no larger than its
// own); nothing when they do not fit in 64 bits.
std::optional<std::int64_t> scaledTo(TypedDecimal value, int exponent);

// The double nearest to digits x 10^exponent, ties to even.
double nearestDouble(std::int64_t digits, int exponent);

}  // namespace fctable
