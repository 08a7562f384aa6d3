#include "real_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include <double-conversion/double-conversion.h>

#include "exact_decimal.h"

namespace recio {
namespace {

static_assert(kConversionDigits == 17, "exactSeventeenDigits keeps 17 digits");

constexpr std::uint64_t kTenTo6 = 1'000'000u;
constexpr std::uint64_t kTenTo7 = 10 * kTenTo6;
// The ten digits of the 17 that lie beyond the seventh.
constexpr std::uint64_t kBeyondSeventh = 10'000'000'000u;

constexpr char kInfinityMarker[] = "1#INF";
constexpr char kIndefiniteMarker[] = "1#IND";
constexpr char kNaNMarker[] = "1#QNAN";
constexpr int kMarkerFieldLength = 13;

// The negative quiet NaN whose only fraction bit is the highest one.
constexpr std::uint64_t kIndefiniteBits = 0xFFF8000000000000u;
constexpr std::uint32_t kIndefiniteRealBits = 0xFFC00000u;

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBits = 11;
constexpr int kRealFractionBits = 23;
constexpr int kRealExponentBits = 8;

// The bits of a binary floating-point value: |value| = significand x 2^exponent.
struct Decoded {
  bool negative = false;
  bool finite = true;
  bool zero = false;
  std::uint64_t fraction = 0;  // the stored fraction bits
  std::uint64_t significand = 0;
  int exponent = 0;
};

template <typename Bits, int kFractionBits, int kExponentBits>
Decoded decode(Bits bits) {
  constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  constexpr Bits kExponentMask = (Bits{1} << kExponentBits) - 1;
  const auto biased = static_cast<int>((bits >> kFractionBits) & kExponentMask);
  Decoded d;
  d.negative = (bits >> (kFractionBits + kExponentBits)) != 0;
  d.fraction = bits & ((Bits{1} << kFractionBits) - 1);
  d.finite = biased != static_cast<int>(kExponentMask);
  d.zero = biased == 0 && d.fraction == 0;
  // A subnormal has the exponent of the smallest normal value and no hidden bit.
  d.significand = biased == 0 ? d.fraction : d.fraction | std::uint64_t{1} << kFractionBits;
  d.exponent = (biased == 0 ? 1 : biased) - kBias - kFractionBits;
  return d;
}

// |value| rounded to 17 digits by double-conversion's precision mode, for a
// double outside the range of exactSeventeenDigits.
SeventeenDigits libraryDigits(double value) {
  char text[kConversionDigits + 1];
  bool sign = false;
  int length = 0;
  int point = 0;
  double_conversion::DoubleToStringConverter::DoubleToAscii(
      value, double_conversion::DoubleToStringConverter::PRECISION, kConversionDigits, text,
      sizeof text, &sign, &length, &point);
  SeventeenDigits r;
  for (int i = 0; i < kConversionDigits; ++i) {
    r.digits = 10 * r.digits + static_cast<std::uint64_t>(i < length ? text[i] - '0' : 0);
  }
  r.exponent = point;
  return r;
}

void setMarker(DecimalDigits& d, const char* marker) {
  d.finite = false;
  d.negative = false;
  d.length = static_cast<int>(std::strlen(marker));
  std::memcpy(d.digits, marker, static_cast<std::size_t>(d.length) + 1);
}

// "00" "01" ... "99"
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void putPair(char* out, std::uint32_t pair) { std::memcpy(out, &kDigitPairs[2 * pair], 2); }

// The seven digits of n < 10^7, with leading zeros.
void putSevenDigits(char* out, std::uint32_t n) {
  const std::uint32_t high = n / 10000;
  const std::uint32_t low = n % 10000;
  out[0] = static_cast<char>('0' + high / 100);
  putPair(out + 1, high % 100);
  putPair(out + 3, low / 100);
  putPair(out + 5, low % 100);
}

RealFieldText markerField(const char* marker) {
  RealFieldText text;
  text.length = static_cast<int>(std::strlen(marker));
  std::memcpy(text.chars, marker, static_cast<std::size_t>(text.length));
  while (text.length < kMarkerFieldLength) text.chars[text.length++] = '.';
  return text;
}

}  // namespace

DecimalDigits toDecimalDigits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const Decoded decoded = decode<std::uint64_t, kDoubleFractionBits, kDoubleExponentBits>(bits);
  DecimalDigits d;
  if (!decoded.finite) {
    setMarker(d, decoded.fraction == 0      ? kInfinityMarker
                 : bits == kIndefiniteBits ? kIndefiniteMarker
                                           : kNaNMarker);
    return d;
  }
  if (decoded.zero) {
    d.digits[0] = '0';
    d.length = 1;
    return d;
  }
  const std::optional<SeventeenDigits> exact = exactSeventeenDigits(decoded.significand, decoded.exponent);
  const SeventeenDigits r = exact ? *exact : libraryDigits(value);
  std::uint64_t rest = r.digits;
  for (int i = kConversionDigits - 1; i >= 0; --i) {
    d.digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  int length = kConversionDigits;
  while (length > 1 && d.digits[length - 1] == '0') --length;
  d.digits[length] = '\0';
  d.length = length;
  d.negative = decoded.negative;
  d.exponent = r.exponent;
  return d;
}

RealFieldText formatRealField(Real value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const Decoded decoded = decode<std::uint32_t, kRealFractionBits, kRealExponentBits>(bits);
  if (!decoded.finite) {
    return markerField(decoded.fraction == 0          ? kInfinityMarker
                       : bits == kIndefiniteRealBits ? kIndefiniteMarker
                                                     : kNaNMarker);
  }
  // The 17 digits and E; zero is 0 x 10^0.
  SeventeenDigits r;
  if (!decoded.zero) {
    const std::optional<SeventeenDigits> exact = exactSeventeenDigits(decoded.significand, decoded.exponent);
    r = exact ? *exact : libraryDigits(static_cast<double>(value));
  }
  // The form is chosen on the 17-digit E, before the rounding to seven digits.
  const bool fixed = !decoded.zero && r.exponent >= 1 && r.exponent <= kFixedMaxDecimalExponent;
  // Seven significant digits, the eighth deciding (5 and above round up in magnitude).
  std::uint64_t seven = r.digits / kBeyondSeventh;
  int exponent = r.exponent;
  if (r.digits % kBeyondSeventh >= kBeyondSeventh / 2 && ++seven == kTenTo7) {
    seven = kTenTo6;
    ++exponent;
  }
  // The seven digits (all zeros for zero), then zeros for every further position.
  char digits[16];
  std::memset(digits, '0', sizeof digits);
  putSevenDigits(digits, static_cast<std::uint32_t>(seven));

  // Pieces are copied eight bytes at a time; `n` counts the characters kept.
  char out[kRealFieldWidth + 9];
  out[0] = '-';
  int n = decoded.negative && !decoded.zero ? 1 : 0;
  if (fixed) {
    // 1 <= exponent <= 8 (8 only by a carry out of seven nines, which no Real has).
    std::memcpy(out + n, digits, 8);
    n += exponent;
    out[n++] = '.';
    std::memcpy(out + n, digits + exponent, 8);
    n += kRealFractionDigits;
  } else {
    const int printed = decoded.zero ? 0 : exponent - 1;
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
  // n >= 8: the zeros reach past the field's last column.
  std::memset(out + n, 0, 8);
  RealFieldText text;
  std::memcpy(text.chars, out, kRealFieldWidth);
  text.length = std::min(n, kRealFieldWidth);
  return text;
}

}  // namespace recio
