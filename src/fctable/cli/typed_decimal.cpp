/*
 * Converts decimal text to an exact pair of digits and a power of ten, and back. typedDecimal
 * parses the text, finestExponent picks the smallest exponent among several values, scaledTo
 * rewrites one value's digits at that exponent so the values share one integer grid, and
 * nearestDouble turns digits and an exponent into a correctly rounded double.
 */
#include "typed_decimal.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "short_decimal.h"

namespace fctable {
namespace {

// 18 decimal digits always fit in 63 bits.
constexpr std::size_t kMaxDigits = 18;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<TypedDecimal> typedDecimal(std::string_view text) {
  std::size_t at = 0;
  // Only '-' is taken as a sign; "+1" has no digit at its start and is refused.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  // The digits from the first that is not 0, and the power of the last.
  std::string significant;
  long long exponent = 0;
  bool anyDigit = false;
  bool point = false;
  // Each digit after the point lowers the exponent, and leading zeros are dropped: "0.0125" gives
  // digits 125 with exponent -4.
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(c)) break;
    anyDigit = true;
    if (point) --exponent;
    if (c != '0' || !significant.empty()) significant += c;
  }
  if (!anyDigit) return std::nullopt;
  // Whatever follows the digits must be an exponent, so a second point or a stray letter fails.
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    ++at;
    const bool negativePower = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size()) return std::nullopt;
    long long power = 0;
    for (; at < text.size(); ++at) {
      if (!isDigit(text[at])) return std::nullopt;
      // Far beyond any double's range; kept from overflowing.
      power = std::min(power * 10 + (text[at] - '0'), 1'000'000'000LL);
    }
    exponent += negativePower ? -power : power;
  }
  // Trailing zeros move into the exponent, "1200" becoming 12 x 10^2, which keeps digits free of
  // trailing zeros.
  while (!significant.empty() && significant.back() == '0') {
    significant.pop_back();
    ++exponent;
  }
  // Every spelling of zero, "-0" included, gives 0 with exponent 0.
  if (significant.empty()) return TypedDecimal{};
  // These bounds keep the exponent within int for the cast below.
  if (significant.size() > kMaxDigits || exponent < -2'000'000'000LL ||
      exponent > 2'000'000'000LL) {
    return std::nullopt;
  }
  std::int64_t digits = 0;
  for (const char c : significant) digits = digits * 10 + (c - '0');
  return TypedDecimal{negative ? -digits : digits, static_cast<int>(exponent)};
}

int finestExponent(std::initializer_list<TypedDecimal> values) {
  int finest = 0;
  bool any = false;
  for (const TypedDecimal& value : values) {
    if (value.digits == 0) continue;  // 0 has every exponent
    finest = any ? std::min(finest, value.exponent) : value.exponent;
    any = true;
  }
  return finest;
}

std::optional<std::int64_t> scaledTo(TypedDecimal value, int exponent) {
  if (value.digits == 0) return 0;
  // A coarser exponent would drop digits; a finer one multiplies by ten per step: 25 x 10^-2 at
  // exponent -3 is 250.
  if (value.exponent < exponent) return std::nullopt;
  std::int64_t digits = value.digits;
  for (long long shift = value.exponent - static_cast<long long>(exponent); shift > 0; --shift) {
    if (__builtin_mul_overflow(digits, 10, &digits)) return std::nullopt;
  }
  return digits;
}

double nearestDouble(std::int64_t digits, int exponent) {
  // Negating in unsigned arithmetic keeps the magnitude of the most negative int64 representable.
  const std::uint64_t magnitude =
      digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits);
  if (const std::optional<double> fast = recio::shortDecimalToDouble(magnitude, exponent)) {
    return digits < 0 ? -*fast : *fast;
  }
  // Written without a decimal point, the text reads the same in any locale;
  // strtod rounds correctly, subnormal results too.
  char text[64];
  char* end = std::to_chars(text, text + 30, digits).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text - 1, exponent).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace fctable
