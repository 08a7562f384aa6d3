// A short decimal converted to the nearest double by one operation: when the
// digits and the power of ten are both exact doubles, their correctly
// rounded product or quotient is the correctly rounded value of the decimal
// (Clinger's fast path). Most typed values are this short.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace recio {

// 10^15 - 1 < 2^53, and 10^22 = 2^22 x 5^22 with 5^22 < 2^53.
inline constexpr int kShortDecimalDigits = 15;
inline constexpr int kShortDecimalMaxPower = 22;

namespace short_decimal {

inline constexpr std::array<double, kShortDecimalMaxPower + 1> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline constexpr std::uint64_t kDigitsLimit = 1'000'000'000'000'000u;  // 10^15

}  // namespace short_decimal

// digits x 10^power rounded to the nearest double, ties to even; nothing
// when digits has more than 15 decimal digits or |power| > 22.
inline std::optional<double> shortDecimalToDouble(std::uint64_t digits, long power) {
  using namespace short_decimal;
  if (digits >= kDigitsLimit || power < -kShortDecimalMaxPower || power > kShortDecimalMaxPower) {
    return std::nullopt;
  }
  const auto exact = static_cast<double>(digits);
  return power >= 0 ? exact * kPowersOfTen[static_cast<std::size_t>(power)]
                    : exact / kPowersOfTen[static_cast<std::size_t>(-power)];
}

}  // namespace recio
