#include "real_conversion.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include <double-conversion/double-conversion.h>

#include "short_decimal.h"

namespace recio {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Exponents beyond this are clamped: they are far outside the double range
// either way, and the clamp keeps the arithmetic in range.
constexpr long kExponentClamp = 100000;

// The parts of the longest valid number at the start of a value text.
struct NumberPrefix {
  std::size_t length = 0;  // 0: there is none
  bool negative = false;
  char digits[kSignificantInputDigits];  // significant digits, leading zeros dropped
  int digitCount = 0;
  std::uint64_t significand = 0;  // the digits as a number; wraps past 19 digits, used up to 15
  long scale = 0;  // value = digits x 10^scale
};

// One digit of the mantissa: leading zeros are not significant, and a digit
// past the ones that count still counts for the magnitude.
void addDigit(NumberPrefix& p, char c) {
  if (c == '0' && p.digitCount == 0) return;
  if (p.digitCount < kSignificantInputDigits) {
    p.digits[p.digitCount++] = c;
    p.significand = 10 * p.significand + static_cast<std::uint64_t>(c - '0');
  } else {
    ++p.scale;
  }
}

NumberPrefix scanPrefix(std::string_view text) {
  NumberPrefix p;
  const std::size_t size = text.size();
  std::size_t i = 0;
  if (i < size && isSign(text[i])) p.negative = text[i++] == '-';
  const std::size_t mantissa = i;
  for (; i < size && isDigit(text[i]); ++i) addDigit(p, text[i]);
  bool anyDigit = i != mantissa;
  if (i < size && text[i] == '.') {
    const std::size_t fraction = ++i;
    for (; i < size && isDigit(text[i]); ++i) {
      --p.scale;
      addDigit(p, text[i]);
    }
    anyDigit = anyDigit || i != fraction;
  }
  if (!anyDigit) return p;
  p.length = i;
  // An exponent: a letter and an optional sign, or a sign alone, then digits.
  std::size_t j = i;
  if (j < text.size() && isExponentLetter(text[j])) ++j;
  bool exponentNegative = false;
  if (j < text.size() && isSign(text[j])) exponentNegative = text[j++] == '-';
  if (j == i || j >= text.size() || !isDigit(text[j])) return p;
  long exponent = 0;
  for (; j < text.size() && isDigit(text[j]); ++j) {
    if (exponent < kExponentClamp) exponent = exponent * 10 + (text[j] - '0');
  }
  p.scale += exponentNegative ? -exponent : exponent;
  p.length = j;
  return p;
}

double toNearestDouble(const NumberPrefix& p) {
  if (p.digitCount == 0) return p.negative ? -0.0 : 0.0;
  if (p.digitCount <= kShortDecimalDigits) {
    if (const std::optional<double> value = shortDecimalToDouble(p.significand, p.scale)) {
      return p.negative ? -*value : *value;
    }
  }
  char text[kSignificantInputDigits + 16];
  int n = 0;
  if (p.negative) text[n++] = '-';
  for (int k = 0; k < p.digitCount; ++k) text[n++] = p.digits[k];
  long scale = p.scale < -4 * kExponentClamp ? -4 * kExponentClamp
               : p.scale > 4 * kExponentClamp ? 4 * kExponentClamp
                                               : p.scale;
  text[n++] = 'e';
  if (scale < 0) text[n++] = '-';
  char reversed[12];
  int r = 0;
  unsigned long magnitude = static_cast<unsigned long>(scale < 0 ? -scale : scale);
  do {
    reversed[r++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (r > 0) text[n++] = reversed[--r];
  const double_conversion::StringToDoubleConverter converter(
      double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, std::nan(""), nullptr, nullptr);
  int processed = 0;
  return converter.StringToDouble(text, n, &processed);
}

// 10^0 .. 10^kShortDecimalDigits.
constexpr auto kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, kShortDecimalDigits + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The digits from p on as one number (wrapping past 19 of them); p is left
// at the first byte that is not a digit.
std::uint64_t takeDigits(const char*& p, const char* end) {
  std::uint64_t number = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    number = 10 * number + digit;
  }
  return number;
}

constexpr long kPlainExponentDigits = 4;

// The common typed value, taken in one pass: an optional sign, at most
// kShortDecimalDigits digits with at most one point among them, an optional
// short exponent, and nothing else, whose power of ten the short decimal
// conversion takes. The general path takes the same significand and scale
// to the same operation, and such a value is never out of range; nothing
// for any other text.
std::optional<double> plainShortDecimal(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p != end && isSign(*p)) negative = *p++ == '-';
  const char* const digits = p;
  std::uint64_t significand = takeDigits(p, end);
  long count = p - digits;
  long scale = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    const std::uint64_t fractionDigits = takeDigits(p, end);
    scale = fraction - p;
    count -= scale;
    if (count > kShortDecimalDigits) return std::nullopt;
    significand = significand * kIntegerPowersOfTen[static_cast<std::size_t>(-scale)] + fractionDigits;
  }
  if (p != end && (isExponentLetter(*p) || isSign(*p))) {
    // An exponent of at most kPlainExponentDigits digits, after a letter, a
    // sign or both.
    if (isExponentLetter(*p)) ++p;
    bool exponentNegative = false;
    if (p != end && isSign(*p)) exponentNegative = *p++ == '-';
    const char* const exponentDigits = p;
    const auto exponent = static_cast<long>(takeDigits(p, end));
    if (p == exponentDigits || p - exponentDigits > kPlainExponentDigits) return std::nullopt;
    scale += exponentNegative ? -exponent : exponent;
  }
  if (p != end || count == 0 || count > kShortDecimalDigits) return std::nullopt;
  const std::optional<double> value = shortDecimalToDouble(significand, scale);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

}  // namespace

RealConversion convertRealText(std::string_view text) {
  // Such a value is never out of range: below 10^37 in magnitude.
  if (const std::optional<double> value = plainShortDecimal(text)) {
    return {true, ErrorCondition::InvalidRealText, static_cast<Real>(*value)};
  }
  return convertRealTextInFull(text);
}

RealConversion convertRealTextInFull(std::string_view text) {
  NumberPrefix prefix = scanPrefix(text);
  if (prefix.length == 0) return {false, ErrorCondition::InvalidRealText, 0.0f};
  double value = toNearestDouble(prefix);
  if (std::isinf(value)) return {false, ErrorCondition::RealTextOverflow, 0.0f};
  if (prefix.length != text.size()) return {false, ErrorCondition::InvalidRealText, 0.0f};
  if (std::fabs(value) > kRealRangeLimit) return {false, ErrorCondition::RealOutOfRange, 0.0f};
  return {true, ErrorCondition::InvalidRealText, static_cast<Real>(value)};
}

}  // namespace recio
