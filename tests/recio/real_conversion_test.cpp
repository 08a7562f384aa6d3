// The conversion of a value's text to a Real. A decimal of at most 15
// significant digits and a power of ten within +-22 takes one multiplication
// or division; every other one goes to double-conversion. Both must give the
// correctly rounded double, then the nearest Real, and the same conditions.
#include <gtest/gtest.h>

#include <double-conversion/double-conversion.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "real_conversion.h"
#include "short_decimal.h"

namespace {

using recio::ErrorCondition;
using recio::RealConversion;

// double-conversion's value of a whole text, or nothing when it does not
// take all of it.
std::optional<double> libraryDouble(const std::string& text) {
  const double_conversion::StringToDoubleConverter converter(
      double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, std::nan(""), nullptr, nullptr);
  int processed = 0;
  const double value = converter.StringToDouble(text.data(), static_cast<int>(text.size()), &processed);
  if (processed != static_cast<int>(text.size())) return std::nullopt;
  return value;
}

double libraryDouble(std::uint64_t digits, long power) {
  return *libraryDouble(std::to_string(digits) + "e" + std::to_string(power));
}

// What the conversion of a text that double-conversion reads whole must
// give: the range conditions on the library's double, or its nearest Real.
RealConversion expectedConversion(const std::string& text) {
  const double value = *libraryDouble(text);
  if (std::isinf(value)) return {false, ErrorCondition::RealTextOverflow, 0.0f};
  if (std::fabs(value) > recio::kRealRangeLimit) return {false, ErrorCondition::RealOutOfRange, 0.0f};
  return {true, ErrorCondition::InvalidRealText, static_cast<float>(value)};
}

void expectSameConversion(const RealConversion& got, const RealConversion& expected, const std::string& text) {
  ASSERT_EQ(got.ok, expected.ok) << "«" << text << "»";
  if (got.ok) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(expected.value))
        << "«" << text << "» gives " << got.value << ", expected " << expected.value;
  } else {
    EXPECT_EQ(got.error, expected.error) << "«" << text << "»";
  }
}

// Only digits and powers that are exact doubles take the fast path: below
// 10^15 (2^53 is about 9 x 10^15) and 10^0 .. 10^22 (10^23 is not exact).
TEST(ShortDecimal, TakesOnlyDigitsAndPowersThatAreExactDoubles) {
  struct Case {
    std::uint64_t digits;
    long power;
    bool taken;
  };
  const Case cases[] = {
      {999'999'999'999'999u, 0, true},
      {1'000'000'000'000'000u, 0, false},
      {9'007'199'254'740'993u, 0, false},
      {1, 22, true},
      {1, 23, false},
      {1, -22, true},
      {1, -23, false},
      {999'999'999'999'999u, 22, true},
      {999'999'999'999'999u, -22, true},
      {999'999'999'999'999u, 23, false},
      {12345, -100000, false},
      {12345, 100000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recio::shortDecimalToDouble(c.digits, c.power).has_value(), c.taken)
        << c.digits << "e" << c.power;
  }
}

// The one operation is correctly rounded where a product with an inexact
// power is not: 3 x 0.1 is not the double nearest to 0.3, 3 / 10 is.
TEST(ShortDecimal, IsTheCorrectlyRoundedDouble) {
  struct Case {
    std::uint64_t digits;
    long power;
  };
  const Case cases[] = {
      {3, -1},   {7, -3},   {17, -1},  {1, 22},   {1, -22},   {2, -22},
      {123'456'789'012'345u, -22},     {999'999'999'999'999u, 22},
      {999'999'999'999'999u, -22},     {688'790'536'689'025u, 3},
      {440'142'269'297'894u, -22},     {1, 0},    {0, 7},
  };
  for (const Case& c : cases) {
    const std::optional<double> fast = recio::shortDecimalToDouble(c.digits, c.power);
    ASSERT_TRUE(fast.has_value()) << c.digits << "e" << c.power;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(libraryDouble(c.digits, c.power)))
        << c.digits << "e" << c.power;
  }
  // Digits of 1 to 15 figures with every power from -22 to 22.
  std::mt19937_64 random(14);
  std::uint64_t limit = 1;
  for (int figures = 1; figures <= recio::kShortDecimalDigits; ++figures) {
    limit *= 10;
    for (long power = -recio::kShortDecimalMaxPower; power <= recio::kShortDecimalMaxPower; ++power) {
      for (int i = 0; i < 100; ++i) {
        const std::uint64_t digits = random() % limit;
        const std::optional<double> fast = recio::shortDecimalToDouble(digits, power);
        ASSERT_TRUE(fast.has_value()) << digits << "e" << power;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(libraryDouble(digits, power)))
            << digits << "e" << power;
      }
    }
  }
}

// Texts on both sides of the fast path's limits, tiny and huge ones, zeros,
// and the range conditions, against the library path.
TEST(RealConversion, AgreesWithTheLibraryOnEitherSideOfTheShortPath) {
  const char* const texts[] = {
      // 15 against 16 and more significant digits.
      "123456789012345", "1234567890123456", "12345678901234567890", "0.000123456789012345",
      "0.0001234567890123456", "123456789.012345", "-999999999999999", "9999999999999999",
      "1.000000000000000", "100000000000000.0",
      // Powers of ten at the boundaries, with one digit and with fifteen.
      "1e22", "1e23", "1e-22", "1e-23", "123456789012345e22", "123456789012345e23",
      "123456789012345e-22", "123456789012345e-23", "1.23456789012345e-8", "9.99999999999999e36",
      "0.000000000000000000000123456789012345",
      // Halfway between two Reals, and next to it.
      "16777217", "16777219", "16777217.000000001", "0.1", "0.3", "1e-1", "-2.5",
      // Subnormal Reals, and values that round to zero.
      "1e-45", "1.4e-45", "7e-46", "7.1e-46", "1e-40", "1.17549421e-38", "1.17549435e-38", "1e-50",
      // Zeros.
      "0", "-0", "0.000", "-0e5", "0e-400",
      // The end of the range.
      "3.4028234e38", "3.402823466385289e38", "-3.402823466385289e38", "3.402823466385290e38",
      "3.4028235e38", "1e39", "-1e39", "1.7976931348623157e308", "1e400", "-1e400",
  };
  for (const char* text : texts) {
    expectSameConversion(recio::convertRealText(text), expectedConversion(text), text);
  }
}

// Each of these short decimals lies within half a unit of a double from a
// point halfway between two Reals. Rounded to the nearest double it is that
// halfway point, and then to the even Real of the two; rounded straight to
// float it would be the other one.
TEST(RealConversion, RoundsToTheDoubleFirstThenToTheReal) {
  const char* const texts[] = {
      "688790536689025e3", "2.54633424415286e21", "6.2467767837742e27", "4.40142269297894e-8",
      "1.00000005960464477539063",
  };
  for (const char* text : texts) {
    const float direct = std::strtof(text, nullptr);
    const auto throughDouble = static_cast<float>(std::strtod(text, nullptr));
    ASSERT_NE(std::bit_cast<std::uint32_t>(direct), std::bit_cast<std::uint32_t>(throughDouble))
        << "«" << text << "» rounds alike either way";
    const RealConversion got = recio::convertRealText(text);
    ASSERT_TRUE(got.ok) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(throughDouble)) << text;
  }
}

// Characters after a short number are still refused, and an overflowing
// exponent is still reported before them.
TEST(RealConversion, ShortNumbersKeepTheTextConditions) {
  struct Case {
    const char* text;
    ErrorCondition error;
  };
  const Case cases[] = {
      {"5x", ErrorCondition::InvalidRealText},    {"1e2x", ErrorCondition::InvalidRealText},
      {"1.5.", ErrorCondition::InvalidRealText},  {"12e", ErrorCondition::InvalidRealText},
      {"1e999x", ErrorCondition::RealTextOverflow}, {"1e39x", ErrorCondition::InvalidRealText},
  };
  for (const Case& c : cases) {
    const RealConversion got = recio::convertRealText(c.text);
    EXPECT_FALSE(got.ok) << c.text;
    EXPECT_EQ(got.error, c.error) << c.text;
  }
}

// Random decimals of 1 to 18 significant digits, with the point anywhere and
// powers of ten from -30 to 30: short and long ones, in and out of the range.
TEST(RealConversion, RandomDecimalsAgreeWithTheLibrary) {
  std::mt19937_64 random(2014);
  for (int i = 0; i < 200'000; ++i) {
    const int figures = 1 + static_cast<int>(random() % 18);
    std::string digits;
    for (int k = 0; k < figures; ++k) digits += static_cast<char>('0' + random() % 10);
    const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
    std::string text = (random() % 4 == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    if (text == "." || text == "-.") text = "0";
    if (random() % 3 != 0) text += "e" + std::to_string(static_cast<long>(random() % 61) - 30);
    expectSameConversion(recio::convertRealText(text), expectedConversion(text), text);
    if (HasFatalFailure()) return;
  }
}

// The one-pass reading of a plain decimal gives what the general scan gives,
// value bits and condition alike: texts at its limits (signs, points,
// digits on either side of 15, exponents, zeros, anything it does not
// take), then random texts of the characters a number is made of.
TEST(RealConversion, PlainDecimalsReadInOnePassAgreeWithTheGeneralScan) {
  auto expectSame = [](const std::string& text) {
    const RealConversion fast = recio::convertRealText(text);
    const RealConversion full = recio::convertRealTextInFull(text);
    ASSERT_EQ(fast.ok, full.ok) << "«" << text << "»";
    if (full.ok) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.value), std::bit_cast<std::uint32_t>(full.value))
          << "«" << text << "» gives " << fast.value << ", the general scan " << full.value;
    } else {
      ASSERT_EQ(fast.error, full.error) << "«" << text << "»";
    }
  };
  const char* const texts[] = {
      "", "+", "-", ".", "+.", "-.", "..", "0", "-0", "+0", "-0.0", "-.0", "0.", "1.", ".5", "+.5",
      "-.5", "2.2", "-2.2", "16", "16.0", "16.00001", "15.99999", "0.1", "0.3", "99.999",
      "123456789012345", "-123456789012345", "1234567890123456", "12345678.9012345",
      "1234567.89012345", "0.00000000000001", "0.000000000000001", "00000000000000000001",
      "000000000000001.5", "999999999999999.", ".999999999999999", ".9999999999999999",
      "9999999999999999", "18446744073709551616", "184467440737095516160000",
      "0.0000000000000000000000", "0.00000000000000000000001", "1.2.3", "1..2", "1.-2", "1-",
      "+-1", "--1", "1e5", "1E5", "1d5", "1D5", "1+5", "1-5", "12a", "a12", "1 ", " 1", "1,",
      "1.25E+01", "5.4321E+01", "1.0d-3", "-2.5e0", "1e", "1e+", "1+", "1-2", "1e-22", "1e22",
      "1e23", "1e-23", "123456789012345e22", "1e00005", "1e-00022", "1e+0022", "1e12345", "1ee5",
      "1e5.", "1e+-5", ".e5", "e5", "+e5", "16777217", "16777216.5", "3.4028235e38",
      "340282356779733661637539395458142568448",
  };
  for (const char* text : texts) {
    expectSame(text);
    if (HasFatalFailure()) return;
  }
  const std::string alphabet = "0123456789000000000.+-eEdD";
  std::mt19937_64 random(2026);
  for (int i = 0; i < 300'000; ++i) {
    std::string text;
    const auto length = random() % 22;
    for (std::uint64_t k = 0; k < length; ++k) {
      // Mostly digits, with a point, a sign or an exponent letter now and then.
      const std::size_t pick = random() % 64 < 56 ? random() % 10 : random() % alphabet.size();
      text += alphabet[pick];
    }
    expectSame(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
