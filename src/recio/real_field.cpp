/*
 * Turns doubles into decimal digit strings for the Real output field, and builds marker text for
 * values that are not finite. toDecimalDigits splits the IEEE bits. An all-ones exponent gives the
 * infinity, indefinite or NaN marker, and zero gives a single '0'. Any other value goes to
 * exactSeventeenDigits, with the double-conversion library's precision mode as a fallback. The
 * resulting kConversionDigits digits are written out with trailing zeros trimmed, together with
 * the sign and decimal exponent. markerField classifies Real bits the same way and pads its marker
 * with dots.
 */
#include "real_field.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include <double-conversion/double-conversion.h>

#include "exact_decimal.h"
#include "real_field_text.h"

namespace recio {
namespace {

constexpr char kInfinityMarker[] = "1#INF";
constexpr char kIndefiniteMarker[] = "1#IND";
constexpr char kNaNMarker[] = "1#QNAN";
constexpr int kMarkerFieldLength = 13;

// The negative quiet NaN whose only fraction bit is the highest one.
constexpr std::uint64_t kIndefiniteBits = 0xFFF8000000000000u;
constexpr std::uint32_t kIndefiniteRealBits = 0xFFC00000u;

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBits = 11;
constexpr int kDoubleExponentBias = 1023;
constexpr std::uint64_t kDoubleExponentMask = (std::uint64_t{1} << kDoubleExponentBits) - 1;

void setMarker(DecimalDigits& d, const char* marker) {
  d.finite = false;
  d.negative = false;
  d.length = static_cast<int>(std::strlen(marker));
  std::memcpy(d.digits, marker, static_cast<std::size_t>(d.length) + 1);
}

}  // namespace

namespace real_field_text {

RealFieldText markerField(std::uint32_t bits) {
  // The exponent bits are not examined here: a zero fraction alone picks the infinity marker, and
  // only the exact pattern 0xFFC00000 picks indefinite.
  const char* marker = (bits & ((1u << kRealFractionBits) - 1)) == 0 ? kInfinityMarker
                       : bits == kIndefiniteRealBits                ? kIndefiniteMarker
                                                                    : kNaNMarker;
  RealFieldText text;
  text.length = static_cast<int>(std::strlen(marker));
  std::memcpy(text.chars, marker, static_cast<std::size_t>(text.length));
  while (text.length < kMarkerFieldLength) text.chars[text.length++] = '.';
  return text;
}

SeventeenDigits libraryDigits(double value) {
  char text[kConversionDigits + 1];
  bool sign = false;
  int length = 0;
  int point = 0;
  double_conversion::DoubleToStringConverter::DoubleToAscii(
      value, double_conversion::DoubleToStringConverter::PRECISION, kConversionDigits, text,
      sizeof text, &sign, &length, &point);
  SeventeenDigits r;
  // Digits past length are filled with zeros, so r.digits always holds kConversionDigits digits.
  // point is the decimal exponent with the digits read as 0.d1d2…, and the library's sign is not
  // used.
  for (int i = 0; i < kConversionDigits; ++i) {
    r.digits = 10 * r.digits + static_cast<std::uint64_t>(i < length ? text[i] - '0' : 0);
  }
  r.exponent = point;
  return r;
}

}  // namespace real_field_text

DecimalDigits toDecimalDigits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto biased = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
  DecimalDigits d;
  if (biased == static_cast<int>(kDoubleExponentMask)) {
    setMarker(d, fraction == 0             ? kInfinityMarker
                 : bits == kIndefiniteBits ? kIndefiniteMarker
                                           : kNaNMarker);
    return d;
  }
  if (biased == 0 && fraction == 0) {
    d.digits[0] = '0';
    d.length = 1;
    return d;
  }
  // |value| = significand x 2^exponent; a subnormal has the exponent of the
  // smallest normal value and no hidden bit.
  const std::uint64_t significand = biased == 0 ? fraction : fraction | std::uint64_t{1} << kDoubleFractionBits;
  // For 1.0, biased is 1023, so exponent is 1023-1023-52 = -52 and the significand is 2^52, giving
  // 2^52 x 2^-52 = 1.
  const int exponent = (biased == 0 ? 1 : biased) - kDoubleExponentBias - kDoubleFractionBits;
  const std::optional<SeventeenDigits> exact = exactSeventeenDigits(significand, exponent);
  const SeventeenDigits r = exact ? *exact : real_field_text::libraryDigits(value);
  std::uint64_t rest = r.digits;
  // Digits are filled from the last place backward. Trailing zeros are then cut, keeping at least
  // one digit, so the digits of 1.25 become "125".
  for (int i = kConversionDigits - 1; i >= 0; --i) {
    d.digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  int length = kConversionDigits;
  while (length > 1 && d.digits[length - 1] == '0') --length;
  d.digits[length] = '\0';
  d.length = length;
  // The sign comes from the top bit. Zero returned earlier, so its sign is never taken from the
  // bits.
  d.negative = (bits >> (kDoubleFractionBits + kDoubleExponentBits)) != 0;
  d.exponent = r.exponent;
  return d;
}

RealFieldText formatRealField(Real value) { return realFieldText(value); }

}  // namespace recio
