// The exact value of a binary number rounded to 17 significant decimal digits,
// halfway cases away from zero, by integer arithmetic alone. Defined here and
// always inlined: every turn prints four fields, and a call would add about a
// fifth to the instructions of each.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace recio {

// magnitude = digits x 10^(exponent - 17), 10^16 <= digits < 10^17
// (trailing zeros kept).
struct SeventeenDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
};

namespace exact_decimal {

__extension__ typedef unsigned __int128 Uint128;

inline constexpr std::uint64_t kTenTo16 = 10'000'000'000'000'000u;
inline constexpr std::uint64_t kTenTo17 = 10 * kTenTo16;
inline constexpr std::uint64_t kTenTo18 = 10 * kTenTo17;

// The value is first scaled to an integer of 18 or 19 digits, one or two more
// than are kept, so that its floor alone decides the rounding.
inline constexpr int kScaledDigits = 18;

// 5^0 .. 5^55, the powers of five below 2^128; 5^27 is the largest below 2^64.
inline constexpr int kPowersOfFive = 56;
inline constexpr int kLargestFactor = 27;
inline constexpr std::array<Uint128, kPowersOfFive> kPowerOfFive = [] {
  std::array<Uint128, kPowersOfFive> powers{};
  Uint128 power = 1;
  for (Uint128& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

constexpr Uint128 powerOfFive(int n) { return kPowerOfFive[static_cast<std::size_t>(n)]; }

// A significand of a float's width times 5^17 or less fits in 64 bits.
inline constexpr int kNarrowSignificandBits = 24;
inline constexpr int kNarrowFactor = 17;
static_assert(powerOfFive(kNarrowFactor) >> (64 - kNarrowSignificandBits) == 0);

// floor(x log10 2) for |x| <= 1650; x log10 2 is never a whole number but for x = 0.
constexpr int floorLog10Pow2(int x) {
  return x >= 0 ? (x * 78913) >> 18 : -(((-x) * 78913) >> 18) - 1;
}

struct Uint192 {
  std::uint64_t low = 0;
  std::uint64_t middle = 0;
  std::uint64_t high = 0;
};

constexpr Uint192 multiply(std::uint64_t a, Uint128 b) {
  const Uint128 lowProduct = static_cast<Uint128>(a) * static_cast<std::uint64_t>(b);
  const Uint128 highProduct = static_cast<Uint128>(a) * static_cast<std::uint64_t>(b >> 64);
  const Uint128 middle = (lowProduct >> 64) + static_cast<std::uint64_t>(highProduct);
  return {static_cast<std::uint64_t>(lowProduct), static_cast<std::uint64_t>(middle),
          static_cast<std::uint64_t>((highProduct >> 64) + (middle >> 64))};
}

// x >> shift for 0 < shift < 192, when the result is below 2^64.
constexpr std::uint64_t shiftRight(const Uint192& x, int shift) {
  if (shift >= 128) return x.high >> (shift - 128);
  if (shift >= 64) {
    return static_cast<std::uint64_t>((static_cast<Uint128>(x.high) << 64 | x.middle) >> (shift - 64));
  }
  return static_cast<std::uint64_t>((static_cast<Uint128>(x.middle) << 64 | x.low) >> shift);
}

}  // namespace exact_decimal

// floor(value x 10^(18 - estimate)), where the decimal exponent E of the
// value (value in [0.1, 1) x 10^E) is estimate or estimate + 1: 18 or 19
// digits, of which only the 17 kept and the floor of the rest decide any
// rounding to 17 digits or fewer.
struct ScaledDecimal {
  std::uint64_t scaled = 0;  // 10^17 <= scaled < 10^19
  int estimate = 0;
};

// significand x 2^binaryExponent for 0 < significand < 2^53, scaled as
// ScaledDecimal says. Covers every single-precision value, and every double
// from about 1e-41 to 2^128; nothing for a value whose products would not fit
// in 192 bits (the caller's fallback).
[[gnu::always_inline]] inline std::optional<ScaledDecimal> exactScaledDecimal(std::uint64_t significand,
                                                                              int binaryExponent) {
  using namespace exact_decimal;
  if (significand == 0 || significand >> 53 != 0) return std::nullopt;
  if (binaryExponent < -1100 || binaryExponent > 128) return std::nullopt;
  std::uint64_t m = significand;
  const int e = binaryExponent;
  // 2^(bits - 1) <= value < 2^bits, so the decimal exponent E (value in
  // [0.1, 1) x 10^E) is `estimate` or estimate + 1.
  const int bits = static_cast<int>(std::bit_width(m)) + e;
  if (bits > 128) return std::nullopt;
  const int estimate = floorLog10Pow2(bits - 1) + 1;
  // scaled = floor(value x 10^scale), and 10^17 <= scaled < 10^19.
  const int scale = kScaledDigits - estimate;
  std::uint64_t scaled;
  if (scale >= 0) {
    // value x 10^scale = m x 5^scale x 2^(e + scale)
    int five = scale;
    if (five >= kPowersOfFive) {
      const int extra = five - (kPowersOfFive - 1);
      if (extra > kLargestFactor) return std::nullopt;
      const auto factor = static_cast<std::uint64_t>(powerOfFive(extra));
      if (m > std::numeric_limits<std::uint64_t>::max() / factor) return std::nullopt;
      m *= factor;
      five = kPowersOfFive - 1;
    }
    const int shift = e + scale;
    if (five <= kNarrowFactor && m >> kNarrowSignificandBits == 0) {
      // The product fits in 64 bits: a float from 1 to about 10^18.
      const std::uint64_t product = m * static_cast<std::uint64_t>(powerOfFive(five));
      scaled = shift >= 0 ? product << shift : product >> -shift;
    } else {
      const Uint192 product = multiply(m, powerOfFive(five));
      // A product shifted left is the whole scaled value, below 2^64.
      scaled = shift >= 0 ? product.low << shift : shiftRight(product, -shift);
    }
  } else {
    // value >= 10^18 > 2^59 and m < 2^53, so e > 0; 10^-scale = 2^-scale x 5^-scale.
    const Uint128 value = static_cast<Uint128>(m) << e;
    scaled = static_cast<std::uint64_t>((value >> -scale) /
                                        static_cast<std::uint64_t>(powerOfFive(-scale)));
  }
  return ScaledDecimal{scaled, estimate};
}

// significand x 2^binaryExponent for 0 < significand < 2^53, rounded to 17
// significant digits; nothing where exactScaledDecimal gives nothing.
[[gnu::always_inline]] inline std::optional<SeventeenDigits> exactSeventeenDigits(std::uint64_t significand,
                                                                                 int binaryExponent) {
  using namespace exact_decimal;
  const std::optional<ScaledDecimal> exact = exactScaledDecimal(significand, binaryExponent);
  if (!exact) return std::nullopt;
  // scaled + 5 (or + 50) rounded down is the scaled value rounded halfway up:
  // the fraction dropped by the floor cannot carry a digit across.
  SeventeenDigits r;
  if (exact->scaled >= kTenTo18) {
    r.digits = (exact->scaled + 50) / 100;
    r.exponent = exact->estimate + 1;
  } else {
    r.digits = (exact->scaled + 5) / 10;
    r.exponent = exact->estimate;
  }
  if (r.digits == kTenTo17) {
    r.digits = kTenTo16;
    ++r.exponent;
  }
  return r;
}

}  // namespace recio
