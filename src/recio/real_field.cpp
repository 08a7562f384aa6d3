#include "real_field.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <double-conversion/double-conversion.h>

namespace recio {
namespace {

void setMarker(DecimalDigits& d, const char* marker) {
  d.finite = false;
  d.negative = false;
  d.length = static_cast<int>(std::strlen(marker));
  std::memcpy(d.digits, marker, static_cast<std::size_t>(d.length) + 1);
}

// The negative quiet NaN whose only fraction bit is the highest one.
constexpr std::uint64_t kIndefiniteBits = 0xFFF8000000000000u;

// Rounds the digit string to seven significant digits, the eighth deciding
// (5 and above round up in magnitude).
void roundToSignificant(DecimalDigits& d) {
  if (d.length <= kRealSignificantDigits) return;
  bool up = d.digits[kRealSignificantDigits] >= '5';
  d.length = kRealSignificantDigits;
  d.digits[d.length] = '\0';
  if (!up) return;
  int i = d.length - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits[0] = '1';
    ++d.exponent;
  }
}

class FieldWriter {
 public:
  explicit FieldWriter(RealFieldText& out, const DecimalDigits& d) : out_(out), d_(d) {}
  void put(char c) {
    if (out_.length < kRealFieldWidth) out_.chars[out_.length++] = c;
  }
  // The next digit of the rounded string, or 0 once it is exhausted.
  void putDigit() { put(next_ < d_.length ? d_.digits[next_++] : '0'); }

 private:
  RealFieldText& out_;
  const DecimalDigits& d_;
  int next_ = 0;
};

}  // namespace

DecimalDigits toDecimalDigits(double value) {
  DecimalDigits d;
  if (std::isinf(value)) {
    setMarker(d, "1#INF");
    return d;
  }
  if (std::isnan(value)) {
    setMarker(d, std::bit_cast<std::uint64_t>(value) == kIndefiniteBits ? "1#IND" : "1#QNAN");
    return d;
  }
  if (value == 0.0) {
    d.digits[0] = '0';
    d.length = 1;
    return d;
  }
  bool sign = false;
  int length = 0;
  int point = 0;
  double_conversion::DoubleToStringConverter::DoubleToAscii(
      value, double_conversion::DoubleToStringConverter::PRECISION, kConversionDigits,
      d.digits, sizeof d.digits, &sign, &length, &point);
  while (length > 1 && d.digits[length - 1] == '0') --length;
  d.digits[length] = '\0';
  d.length = length;
  d.negative = sign;
  d.exponent = point;
  return d;
}

RealFieldText formatRealField(Real value) {
  RealFieldText text;
  DecimalDigits d = toDecimalDigits(static_cast<double>(value));
  if (!d.finite) {
    std::memcpy(text.chars, d.digits, static_cast<std::size_t>(d.length));
    text.length = d.length;
    while (text.length < 13) text.chars[text.length++] = '.';
    return text;
  }
  bool zero = d.digits[0] == '0';
  bool fixed = !zero && d.exponent >= 1 && d.exponent <= kFixedMaxDecimalExponent;
  roundToSignificant(d);
  FieldWriter out(text, d);
  if (d.negative) out.put('-');
  if (fixed) {
    for (int i = 0; i < d.exponent; ++i) out.putDigit();
    out.put('.');
    for (int i = 0; i < kRealFractionDigits; ++i) out.putDigit();
    return text;
  }
  out.putDigit();
  out.put('.');
  for (int i = 0; i < kRealFractionDigits; ++i) out.putDigit();
  out.put('E');
  int exponent = zero ? 0 : d.exponent - 1;
  out.put(exponent < 0 ? '-' : '+');
  int magnitude = exponent < 0 ? -exponent : exponent;
  out.put(static_cast<char>('0' + magnitude / 10));
  out.put(static_cast<char>('0' + magnitude % 10));
  return text;
}

}  // namespace recio
