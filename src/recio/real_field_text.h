// The characters of a Real's printed field, defined here and always inlined:
// the console writer places four of them in every turn, straight from the
// field's bytes. formatRealField is the same code out of line.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "exact_decimal.h"
#include "real_field.h"

namespace recio {
namespace real_field_text {

static_assert(kConversionDigits == 17, "exactSeventeenDigits keeps 17 digits");
// The fixed form's last copy of eight digits starts behind a sign, the
// digits before the point (one more after a carry) and the point.
static_assert(kRealFieldTextCapacity >= 1 + (kFixedMaxDecimalExponent + 1) + 1 + 8,
              "the pieces of a field are copied eight bytes at a time");

inline constexpr std::uint64_t kTenTo6 = 1'000'000u;
inline constexpr std::uint64_t kTenTo7 = 10 * kTenTo6;
// The unit of the seventh digit in a scaled value of 18 and of 19 digits.
inline constexpr std::uint64_t kSeventhUnitOf18 = 100'000'000'000u;
inline constexpr std::uint64_t kSeventhUnitOf19 = 10 * kSeventhUnitOf18;

inline constexpr int kRealFractionBits = 23;
inline constexpr int kRealExponentBits = 8;
inline constexpr int kRealExponentBias = 127;
inline constexpr std::uint32_t kRealExponentMask = (1u << kRealExponentBits) - 1;

inline constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

// exactScaledDecimal of a normal Real from 1 up to kLastScaledBiased, by its
// biased exponent alone: its significand has 24 bits, so the estimate is
// fixed, and the product with 5^scale and the shift by e + scale come to
// one 64-bit product by a multiplier (5^scale, times 2^(e + scale) when that
// shift is to the left) and one shift to the right.
struct Scaling {
  std::uint64_t multiplier = 0;
  int shift = 0;
  int estimate = 0;
};

inline constexpr int kFirstScaledBiased = kRealExponentBias;
inline constexpr int kLastScaledBiased = kRealExponentBias + 59;
inline constexpr int kRealSignificandBits = kRealFractionBits + 1;

constexpr int binaryExponentOf(int biased) { return biased - kRealExponentBias - kRealFractionBits; }
constexpr int estimateOf(int biased) {
  return exact_decimal::floorLog10Pow2(kRealSignificandBits + binaryExponentOf(biased) - 1) + 1;
}
constexpr int scaleOf(int biased) { return exact_decimal::kScaledDigits - estimateOf(biased); }

// Every tabled exponent takes exactScaledDecimal's 64-bit product (5^scale
// with scale from 0 to kNarrowFactor), and every multiplier times a 24-bit
// significand stays below 2^64.
constexpr bool scalingsFit() {
  constexpr std::uint64_t kLimit = ~std::uint64_t{0} / ((std::uint64_t{1} << kRealSignificandBits) - 1);
  for (int biased = kFirstScaledBiased; biased <= kLastScaledBiased; ++biased) {
    const int scale = scaleOf(biased);
    if (scale < 0 || scale > exact_decimal::kNarrowFactor) return false;
    const auto power = static_cast<std::uint64_t>(exact_decimal::powerOfFive(scale));
    const int shift = binaryExponentOf(biased) + scale;
    if (power > (shift >= 0 ? kLimit >> shift : kLimit)) return false;
  }
  return true;
}
static_assert(scalingsFit(), "each tabled Real's scaled value is one 64-bit product");

inline constexpr auto kScalings = [] {
  std::array<Scaling, kLastScaledBiased - kFirstScaledBiased + 1> scalings{};
  for (int biased = kFirstScaledBiased; biased <= kLastScaledBiased; ++biased) {
    const int scale = scaleOf(biased);
    const auto power = static_cast<std::uint64_t>(exact_decimal::powerOfFive(scale));
    const int shift = binaryExponentOf(biased) + scale;
    Scaling& s = scalings[static_cast<std::size_t>(biased - kFirstScaledBiased)];
    s.estimate = estimateOf(biased);
    s.multiplier = shift >= 0 ? power << shift : power;
    s.shift = shift >= 0 ? 0 : -shift;
  }
  return scalings;
}();

// The eight decimal digits of n < 10^8 as characters, the first in the
// lowest byte: n is split into halves of four digits, each half into pairs,
// each pair into digits, all lanes at once (a quotient by 100 or by 10 of
// these small lanes is a product and a shift).
inline std::uint64_t eightDigits(std::uint32_t n) {
  const std::uint64_t halves = (n / 10000) | std::uint64_t{n % 10000} << 32;
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
  return (tens | (pairs - tens * 10) << 8) | kAsciiZeros;
}

// The two digits of n < 100.
inline void putPair(char* out, std::uint32_t n) {
  out[0] = static_cast<char>('0' + n / 10);
  out[1] = static_cast<char>('0' + n % 10);
}

// The field of an infinity or a NaN, given the Real's bits.
RealFieldText markerField(std::uint32_t bits);

// |value| rounded to 17 digits by double-conversion's precision mode, for a
// double outside the range of exactSeventeenDigits.
SeventeenDigits libraryDigits(double value);

}  // namespace real_field_text

[[gnu::always_inline]] inline RealFieldText realFieldText(Real value) {
  using namespace real_field_text;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto biased = static_cast<int>((bits >> kRealFractionBits) & kRealExponentMask);
  const std::uint32_t fraction = bits & ((1u << kRealFractionBits) - 1);
  if (biased == static_cast<int>(kRealExponentMask)) return markerField(bits);
  const bool negative = (bits >> (kRealFractionBits + kRealExponentBits)) != 0;
  const bool zero = biased == 0 && fraction == 0;
  // |value| = significand x 2^exponent; a subnormal has the exponent of the
  // smallest normal value and no hidden bit.
  const std::uint64_t significand = biased == 0 ? fraction : fraction | 1u << kRealFractionBits;
  const int binaryExponent = (biased == 0 ? 1 : biased) - kRealExponentBias - kRealFractionBits;
  // The value rounded to 17 digits, d17 x 10^(E - 17), then to seven, the
  // eighth deciding (5 and above round up in magnitude). From the scaled
  // value u = floor(value x 10^s) plus one half of the 17th digit's unit,
  // with unit = 10^(s - E + 7) the unit of the seventh digit:
  // d17 = floor(u / (unit / 10^10)), so its first seven digits are
  // floor(u / unit), and its other ten are 5 x 10^9 or more exactly when
  // u mod unit >= unit / 2. Zero is 0 x 10^0.
  std::uint64_t seven = 0;
  int exponent = 0;        // E of the 17 digits, which chooses the form
  bool roundUp = false;
  if (!zero) {
    std::optional<ScaledDecimal> exact;
    if (biased >= kFirstScaledBiased && biased <= kLastScaledBiased) {
      const Scaling& scaling = kScalings[static_cast<std::size_t>(biased - kFirstScaledBiased)];
      exact = ScaledDecimal{(significand * scaling.multiplier) >> scaling.shift, scaling.estimate};
    } else {
      exact = exactScaledDecimal(significand, binaryExponent);
    }
    if (!exact) {
      // Never for a float; the 17 digits as an 18-digit scaled value.
      const SeventeenDigits library = libraryDigits(static_cast<double>(value));
      exact = ScaledDecimal{10 * library.digits, library.exponent};
    }
    std::uint64_t unit;
    std::uint64_t u;
    if (exact->scaled >= exact_decimal::kTenTo18) {
      unit = kSeventhUnitOf19;
      u = exact->scaled + 50;
      seven = u / kSeventhUnitOf19;
      exponent = exact->estimate + 1;
    } else {
      unit = kSeventhUnitOf18;
      u = exact->scaled + 5;
      seven = u / kSeventhUnitOf18;
      exponent = exact->estimate;
    }
    if (seven == kTenTo7) {
      // The 17 digits carried into an eighth place: 10^16, one place up.
      seven = kTenTo6;
      ++exponent;
    } else {
      roundUp = u - seven * unit >= unit / 2;
    }
  }
  const bool fixed = !zero && exponent >= 1 && exponent <= kFixedMaxDecimalExponent;
  if (roundUp && ++seven == kTenTo7) {
    seven = kTenTo6;
    ++exponent;
  }
  // The seven digits (all zeros for zero), then zeros for every further position.
  char digits[16];
  const std::uint64_t leading = eightDigits(static_cast<std::uint32_t>(seven * 10));
  std::memcpy(digits, &leading, 8);
  std::memcpy(digits + 8, &kAsciiZeros, 8);

  // Pieces are copied eight bytes at a time; `n` counts the characters kept.
  RealFieldText text;
  char* const out = text.chars;
  out[0] = '-';
  int n = negative && !zero ? 1 : 0;
  if (fixed) {
    // 1 <= exponent <= 8 (8 only by a carry out of seven nines, which no Real has).
    std::memcpy(out + n, digits, 8);
    n += exponent;
    out[n++] = '.';
    std::memcpy(out + n, digits + exponent, 8);
    n += kRealFractionDigits;
  } else {
    const int printed = zero ? 0 : exponent - 1;
    const int magnitude = printed < 0 ? -printed : printed;
    out[n] = digits[0];
    out[n + 1] = '.';
    std::memcpy(out + n + 2, digits + 1, 8);
    n += 2 + kRealFractionDigits;
    out[n++] = 'E';
    out[n++] = printed < 0 ? '-' : '+';
    putPair(out + n, static_cast<std::uint32_t>(magnitude));
    n += kRealExponentDigits;
  }
  text.length = std::min(n, kRealFieldWidth);
  return text;
}

}  // namespace recio
