/*
 * Computes exact decimal expansions of float and double values with GMP integers, rounds them to
 * 17 significant digits, and formats a seven-digit field in fixed or exponent form. A second path,
 * DecimalSweep, holds a float's exact decimal value in fixed limbs of 18 digits and advances the
 * fraction by a constant step by adding a precomputed increment. sweepFieldText formats its
 * 17-digit result in the same layout as referenceField. sweepReferenceField builds a sweep for one
 * value and falls back to referenceField for infinities and NaNs.
 */
#include "exact_decimal_reference.h"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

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

// The length comes from the decimal string. For 123456 kept to 4, drop is 2 and unit is 100; kept
// is 1234, and twiceRest 112 >= 100 rounds it to 1235. For 99996 kept to 4, the kept value reaches
// 10000, so it becomes 1000 and dropped becomes 2.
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

// At least one digit is kept, so "0" stays "0" and "1200" becomes "12".
std::string withoutTrailingZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

// The digits of a finite value, |value| = significand x 2^binaryExponent exactly.
ReferenceDigits exactDigits(bool negative, std::uint64_t significand, long binaryExponent) {
  ReferenceDigits r;
  // A zero value returns before the sign is set, so negative zero comes out unsigned.
  if (significand == 0) {
    r.digits = "0";
    return r;
  }
  r.negative = negative;
  // |value| = scaled * 10^-fractionDigits exactly.
  mpz_class scaled;
  // Imports the 64-bit significand as one word in native byte order.
  mpz_import(scaled.get_mpz_t(), 1, 1, sizeof significand, 0, 0, &significand);
  long fractionDigits = 0;
  if (binaryExponent >= 0) {
    scaled <<= static_cast<unsigned long>(binaryExponent);
  } else {
    // A negative exponent e uses 2^e = 5^-e x 10^e, so the value stays an integer with a decimal
    // point; for example, 3 x 2^-2 gives scaled 75 and two fraction digits, which is 0.75.
    fractionDigits = -binaryExponent;
    mpz_class five;
    mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(fractionDigits));
    scaled *= five;
  }
  // |value| ~ kept * 10^(dropped - fractionDigits), and kept has no leading zeros.
  Rounded rounded = roundHalfUp(scaled, 17);
  const std::string kept = rounded.kept.get_str();
  r.digits = withoutTrailingZeros(kept);
  // The exponent places the decimal point, with |value| = 0.digits x 10^exponent. For 0.75, kept
  // is "75" with nothing dropped and 2 fraction digits, so the exponent is 0.
  r.exponent = static_cast<int>(static_cast<long>(kept.size()) + rounded.dropped - fractionDigits);
  r.halfwayAt17 = rounded.halfway;
  // This is set when exactly eight trimmed digits end in 5, so rounding them to seven digits sits
  // on a tie.
  r.halfwayAt7 = r.digits.size() == 8 && r.digits.back() == '5';
  return r;
}

const char* nonFiniteMarker(bool infinite, bool indefinite) {
  return infinite ? "1#INF" : indefinite ? "1#IND" : "1#QNAN";
}

}  // namespace

namespace {

// The sign, significand and binary exponent of an IEEE value whose bits are
// of type Bits, with kFractionBits fraction bits and an exponent biased by
// kBias; NaN and infinity become their markers. indefiniteBits is the one
// NaN printed as 1#IND.
template <typename Bits, int kFractionBits, int kBias, typename Float>
ReferenceDigits decodedDigits(Float value, Bits indefiniteBits) {
  constexpr int kWidth = static_cast<int>(sizeof(Bits)) * 8;
  constexpr Bits kFractionMask = (Bits{1} << kFractionBits) - 1;
  constexpr Bits kExponentMask = (Bits{1} << (kWidth - 1 - kFractionBits)) - 1;
  const Bits bits = std::bit_cast<Bits>(value);
  const Bits biased = (bits >> kFractionBits) & kExponentMask;
  const Bits fraction = bits & kFractionMask;
  // An all-ones exponent marks infinity when the fraction is zero, and NaN otherwise.
  if (biased == kExponentMask) {
    ReferenceDigits r;
    r.finite = false;
    r.digits = nonFiniteMarker(fraction == 0, bits == indefiniteBits);
    return r;
  }
  // Subnormals have no implicit bit and use the exponent 1 - bias. For float 1.0, biased is 127,
  // so the significand is 2^23 and the exponent is -23.
  const Bits significand = biased == 0 ? fraction : fraction | (Bits{1} << kFractionBits);
  const long binaryExponent = (biased == 0 ? 1 : static_cast<long>(biased)) - kBias - kFractionBits;
  return exactDigits((bits >> (kWidth - 1)) != 0, significand, binaryExponent);
}

}  // namespace

ReferenceDigits referenceDigits(float value) {
  return decodedDigits<std::uint32_t, 23, 127>(value, std::uint32_t{0xFFC00000u});
}

ReferenceDigits referenceDigits(double value) {
  return decodedDigits<std::uint64_t, 52, 1023>(value, std::uint64_t{0xFFF8000000000000u});
}

// For each k, odd m is chosen so that m x 5^k has 18 digits. Because m x 5^k then ends in 5, m x
// 2^-k is an exact tie at digit 17. m stays within 24 bits, and up to 41 values per k are spread
// across the range.
std::vector<float> tiesAtDigit17() {
  std::vector<float> ties;
  for (int k = 1; k <= 149; ++k) {
    double fiveToK = std::pow(5.0, k);
    double low = std::ceil(1e17 / fiveToK);
    double high = std::min(std::floor(9.99999999999999e17 / fiveToK), 16777215.0);
    for (int i = 0; i <= 40 && low <= high; ++i) {
      double m = std::floor(low + (high - low) * i / 40);
      if (std::fmod(m, 2.0) == 0) m += 1;
      if (m <= high) ties.push_back(std::ldexp(static_cast<float>(m), -k));
    }
  }
  return ties;
}

std::string referenceField(float value) {
  ReferenceDigits r = referenceDigits(value);
  // Markers are padded with '.' to 13 characters, so "1#INF" gets eight dots.
  if (!r.finite) return r.digits + std::string(13 - r.digits.size(), '.');
  const bool zero = r.digits == "0";
  // The fixed form is used when the 17-digit value lies between 1 and 10^7.
  const bool fixed = !zero && r.exponent >= 1 && r.exponent <= 7;
  // 0.digits * 10^exponent = digits * 10^(exponent - length), rounded to 7.
  Rounded seven = roundHalfUp(mpz_class(r.digits, 10), 7);
  const std::string kept = seven.kept.get_str();
  // For digits "12345678" with exponent 3, seven are kept as 1234568 with one dropped. The
  // exponent is 7 + 1 + 3 - 8 = 3, and the fixed text is "123.456800".
  const int exponent = static_cast<int>(static_cast<long>(kept.size()) + seven.dropped +
                                        r.exponent - static_cast<long>(r.digits.size()));
  // The significant digits followed by as many zeros as any position needs.
  const std::string digits = kept + std::string(24, '0');
  std::string text = r.negative ? "-" : "";
  if (fixed) {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent);
    return text + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits, 6);
  }
  // d.dddddd x 10^(exponent-1); a zero value prints E+00. The magnitude always gets exactly two
  // digits.
  const int printed = zero ? 0 : exponent - 1;
  const int magnitude = printed < 0 ? -printed : printed;
  text += digits.substr(0, 1) + "." + digits.substr(1, 6) + "E" + (printed < 0 ? "-" : "+");
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace unittest

namespace unittest {
namespace {

constexpr std::uint64_t kLimbBase = 1000000000000000000u;  // 10^18
constexpr int kLimbDigits = 18;

constexpr std::uint64_t powerOfTen64(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// 10^19 still fits in 64 bits, which is why the table stops there.
constexpr std::uint64_t kPow10[20] = {
    powerOfTen64(0),  powerOfTen64(1),  powerOfTen64(2),  powerOfTen64(3),  powerOfTen64(4),
    powerOfTen64(5),  powerOfTen64(6),  powerOfTen64(7),  powerOfTen64(8),  powerOfTen64(9),
    powerOfTen64(10), powerOfTen64(11), powerOfTen64(12), powerOfTen64(13), powerOfTen64(14),
    powerOfTen64(15), powerOfTen64(16), powerOfTen64(17), powerOfTen64(18), powerOfTen64(19)};

int decimalLength(std::uint64_t x) {
  int d = 1;
  while (d < 19 && x >= kPow10[d]) ++d;
  return d;
}

// limbs *= factor, for factor < 2^32, through half-limbs of nine digits so
// that every product fits in 64 bits.
template <std::size_t N>
void multiplySmall(std::uint64_t (&limbs)[N], std::uint64_t factor) {
  // Splitting each limb into nine-digit halves keeps every product below 10^9 x 2^32. Any carry
  // out of the last limb is discarded.
  constexpr std::uint64_t kHalf = 1000000000u;
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : limbs) {
    std::uint64_t low = (limb % kHalf) * factor + carry;
    std::uint64_t high = (limb / kHalf) * factor + low / kHalf;
    limb = (high % kHalf) * kHalf + low % kHalf;
    carry = high / kHalf;
  }
}

}  // namespace

// The constructor builds unit = 2^e, or 5^-e with e fraction digits. value_ is unit times the
// significand, with kFractionCount added for nonzero biased exponents, and increment_ is unit
// times the step.
DecimalSweep::DecimalSweep(std::uint32_t biased, std::uint32_t firstFraction, std::uint32_t step)
    : biased_(biased), fraction_(firstFraction), step_(step) {
  // value = significand x 2^binaryExponent = significand x 5^k x 10^-k for k = -binaryExponent.
  const int binaryExponent = (biased == 0 ? 1 : static_cast<int>(biased)) - 127 - 23;
  Limbs unit = {1};
  if (binaryExponent >= 0) {
    for (int i = 0; i < binaryExponent; ++i) multiplySmall(unit, 2);
    fractionDigits_ = 0;
  } else {
    for (int i = 0; i < -binaryExponent; ++i) multiplySmall(unit, 5);
    fractionDigits_ = -binaryExponent;
  }
  const std::uint64_t significand = biased == 0 ? fraction_ : fraction_ | kFractionCount;
  for (int i = 0; i < kLimbs; ++i) {
    value_[i] = unit[i];
    increment_[i] = unit[i];
  }
  multiplySmall(value_, significand);
  multiplySmall(increment_, step);
}

// Each limb sum is below 2 x 10^18, so the carry into the next limb is at most 1. The biased
// exponent is never updated here.
void DecimalSweep::next() {
  fraction_ += step_;
  std::uint64_t carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    std::uint64_t sum = value_[i] + increment_[i] + carry;
    carry = sum >= kLimbBase ? 1 : 0;
    value_[i] = sum - carry * kLimbBase;
  }
}

// The exponent has the same meaning as in referenceDigits. A value with at most 17 digits is
// padded exactly; otherwise q takes the first 17 digits and r the rest, rounded halfway up.
SweepDigits DecimalSweep::digits() const {
  int top = kLimbs - 1;
  while (top > 0 && value_[top] == 0) --top;
  SweepDigits d;
  if (value_[top] == 0) return d;
  const int lead = decimalLength(value_[top]);
  const int total = top * kLimbDigits + lead;
  d.exponent = total - fractionDigits_;
  const std::uint64_t next = top > 0 ? value_[top - 1] : 0;
  bool lowerNonzero = false;
  for (int i = 0; i + 1 < top; ++i) lowerNonzero = lowerNonzero || value_[i] != 0;
  // The first 17 digits as q, the rest r of `restDigits` digits (and lower limbs).
  std::uint64_t q;
  std::uint64_t r;
  int restDigits;
  if (total <= 17) {
    d.digits = value_[top] * kPow10[17 - lead];
    return d;
  }
  if (lead <= 17) {
    // Of next's 18 digits, 17 - lead go into q and lead + 1 remain. With lead 5, q is top x 10^12
    // + next / 10^6 and r has 6 digits.
    restDigits = lead + 1;
    q = value_[top] * kPow10[17 - lead] + next / kPow10[restDigits];
    r = next % kPow10[restDigits];
  } else {
    // A full 18-digit top limb leaves a single rest digit, so the whole next limb joins the check
    // for nonzero lower digits.
    restDigits = 1;
    q = value_[top] / 10;
    r = value_[top] % 10;
    lowerNonzero = lowerNonzero || next != 0;
  }
  const std::uint64_t half = 5 * kPow10[restDigits - 1];
  d.halfwayAt17 = r == half && !lowerNonzero;
  // If q carries to 10^17, it becomes 10^16 and the exponent moves up by one.
  if (r >= half && ++q == kPow10[17]) {
    q = kPow10[16];
    ++d.exponent;
  }
  d.digits = q;
  return d;
}

// Keeps seven of the 17 digits by rounding the last ten halfway up. The longest text is 15
// characters: a sign, seven digits, '.', and six digits. The digits array is padded with zeros so
// that digits[exponent + 5] stays in range. Zero is written unsigned.
int sweepFieldText(const SweepDigits& d, bool negative, char (&out)[16]) {
  int n = 0;
  if (d.digits == 0) {
    for (char c : std::string_view("0.000000E+00")) out[n++] = c;
    return n;
  }
  const bool fixed = d.exponent >= 1 && d.exponent <= 7;
  // Seven significant digits, halfway up, from the 17.
  std::uint64_t seven = d.digits / kPow10[10];
  int exponent = d.exponent;
  if (d.digits % kPow10[10] >= 5 * kPow10[9] && ++seven == kPow10[7]) {
    seven = kPow10[6];
    ++exponent;
  }
  char digits[24];
  for (int i = 0; i < 24; ++i) digits[i] = i < 7 ? static_cast<char>('0' + seven / kPow10[6 - i] % 10) : '0';
  if (negative) out[n++] = '-';
  if (fixed) {
    for (int i = 0; i < exponent; ++i) out[n++] = digits[i];
    out[n++] = '.';
    for (int i = 0; i < 6; ++i) out[n++] = digits[exponent + i];
    return n;
  }
  const int printed = exponent - 1;
  const int magnitude = printed < 0 ? -printed : printed;
  out[n++] = digits[0];
  out[n++] = '.';
  for (int i = 1; i <= 6; ++i) out[n++] = digits[i];
  out[n++] = 'E';
  out[n++] = printed < 0 ? '-' : '+';
  out[n++] = static_cast<char>('0' + magnitude / 10);
  out[n++] = static_cast<char>('0' + magnitude % 10);
  return n;
}

std::string sweepReferenceField(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  if (biased == 0xFFu) return referenceField(value);
  // next() is never called here, so the step of 1 has no effect.
  DecimalSweep sweep(biased, bits & 0x7FFFFFu, 1);
  char text[16];
  int n = sweepFieldText(sweep.digits(), (bits >> 31) != 0, text);
  return std::string(text, static_cast<std::size_t>(n));
}

}  // namespace unittest
