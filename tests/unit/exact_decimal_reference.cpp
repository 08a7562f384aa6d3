#include "exact_decimal_reference.h"

#include <gmpxx.h>

#include <bit>
#include <cstdint>

namespace unittest {
namespace {

mpz_class powerOfTen(unsigned long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
  return p;
}

// Rounds a positive integer to `keep` significant digits, halfway cases up.
// Returns the kept digits as an integer and how many were dropped (a carry
// into a new leading digit drops one more).
struct Rounded {
  mpz_class kept;
  long dropped;
  bool halfway;
};

Rounded roundHalfUp(const mpz_class& value, std::size_t keep) {
  std::size_t length = value.get_str().size();
  if (length <= keep) return {value, 0, false};
  unsigned long drop = static_cast<unsigned long>(length - keep);
  mpz_class unit = powerOfTen(drop);
  mpz_class kept = value / unit;
  mpz_class twiceRest = 2 * (value % unit);
  if (twiceRest >= unit) ++kept;
  long dropped = static_cast<long>(drop);
  if (kept == powerOfTen(keep)) {
    kept /= 10;
    ++dropped;
  }
  return {kept, dropped, twiceRest == unit};
}

std::string withoutTrailingZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

ReferenceDigits referenceDigits(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  ReferenceDigits r;
  if (biased == 0xFFu) {
    r.finite = false;
    r.digits = fraction == 0 ? "1#INF" : bits == 0xFFC00000u ? "1#IND" : "1#QNAN";
    return r;
  }
  if (biased == 0 && fraction == 0) {
    r.digits = "0";
    return r;
  }
  r.negative = (bits >> 31) != 0;
  // |value| = significand * 2^binaryExponent exactly.
  const std::uint32_t significand = biased == 0 ? fraction : fraction | 0x800000u;
  const int binaryExponent = (biased == 0 ? 1 : static_cast<int>(biased)) - 127 - 23;
  // |value| = scaled * 10^-fractionDigits exactly.
  mpz_class scaled = significand;
  long fractionDigits = 0;
  if (binaryExponent >= 0) {
    scaled <<= static_cast<unsigned long>(binaryExponent);
  } else {
    fractionDigits = -binaryExponent;
    mpz_class five;
    mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(fractionDigits));
    scaled *= five;
  }
  // |value| ~ kept * 10^(dropped - fractionDigits), and kept has no leading zeros.
  Rounded rounded = roundHalfUp(scaled, 17);
  const std::string kept = rounded.kept.get_str();
  r.digits = withoutTrailingZeros(kept);
  r.exponent = static_cast<int>(static_cast<long>(kept.size()) + rounded.dropped - fractionDigits);
  r.halfwayAt17 = rounded.halfway;
  r.halfwayAt7 = r.digits.size() == 8 && r.digits.back() == '5';
  return r;
}

std::string referenceField(float value) {
  ReferenceDigits r = referenceDigits(value);
  if (!r.finite) return r.digits + std::string(13 - r.digits.size(), '.');
  const bool zero = r.digits == "0";
  const bool fixed = !zero && r.exponent >= 1 && r.exponent <= 7;
  // 0.digits * 10^exponent = digits * 10^(exponent - length), rounded to 7.
  Rounded seven = roundHalfUp(mpz_class(r.digits, 10), 7);
  const std::string kept = seven.kept.get_str();
  const int exponent = static_cast<int>(static_cast<long>(kept.size()) + seven.dropped +
                                        r.exponent - static_cast<long>(r.digits.size()));
  // The significant digits followed by as many zeros as any position needs.
  const std::string digits = kept + std::string(24, '0');
  std::string text = r.negative ? "-" : "";
  if (fixed) {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent);
    return text + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits, 6);
  }
  const int printed = zero ? 0 : exponent - 1;
  const int magnitude = printed < 0 ? -printed : printed;
  text += digits.substr(0, 1) + "." + digits.substr(1, 6) + "E" + (printed < 0 ? "-" : "+");
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace unittest
