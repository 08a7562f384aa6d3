// The text of a Real in a list-directed record, for the values where the
// form, the rounding or the markers are easiest to get wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "real_field.h"

namespace {

using recio::formatRealField;
using recio::toDecimalDigits;

// Builds the field as a string of exactly field.length chars.
std::string text(float value) {
  recio::RealFieldText field = formatRealField(value);
  return std::string(field.chars, static_cast<std::size_t>(field.length));
}

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(RealFieldTest, EdgeCases) {
  struct Case {
    float value;
    const char* text;
    int length;
  };
  const Case cases[] = {
      {0.0f, "0.000000E+00", 12},
      {-0.0f, "0.000000E+00", 12},
      {1.0f, "1.000000", 8},
      {2.5f, "2.500000", 8},
      {0.1f, "1.000000E-01", 12},
      {0.5f, "5.000000E-01", 12},
      {1.29f, "1.290000", 8},
      {12.345678f, "12.345680", 9},
      {7.9999995f, "8.000000", 8},
      {1.0078125f, "1.007813", 8},
      {-3.75f, "-3.750000", 9},
      {16.0f, "16.000000", 9},
      {1234567.0f, "1234567.000000", 14},
      {-1234567.0f, "-1234567.000000", 15},
      {1048576.5f, "1048577.000000", 14},
      {9999999.0f, "9999999.000000", 14},
      {10000000.0f, "1.000000E+07", 12},
      {12345678.0f, "1.234568E+07", 12},
      {0.99999994f, "9.999999E-01", 12},
      {1.0e-3f, "1.000000E-03", 12},
      {1.0e-4f, "1.000000E-04", 12},
      {-1.2345678e-4f, "-1.234568E-04", 13},
      {3.0e38f, "3.000000E+38", 12},
      {3.4028235e38f, "3.402823E+38", 12},
      {1.4e-45f, "1.401298E-45", 12},
      // Beyond the table: fixed-point digits past the seventh, halfway cases
      // of whole numbers, and the smallest normal value.
      {123.456787109375f, "123.456800", 10},
      {10000005.0f, "1.000001E+07", 12},
      {-9999999.0f, "-9999999.000000", 15},
      {std::numeric_limits<float>::min(), "1.175494E-38", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    recio::RealFieldText field = formatRealField(c.value);
    // The length is checked on its own, since text() trusts it when it copies.
    EXPECT_EQ(field.length, c.length);
    EXPECT_EQ(text(c.value), c.text);
  }
}

// Every marker is 13 chars and ignores the sign. Only 0xFFC00000 gives the indefinite marker; the
// other NaN patterns shown, negative ones and ones with payloads included, give the quiet NaN
// marker.
TEST(RealFieldTest, NonFiniteMarkers) {
  struct Case {
    const char* name;
    float value;
    const char* text;
  };
  const Case cases[] = {
      {"+infinity", std::numeric_limits<float>::infinity(), "1#INF........"},
      {"-infinity", -std::numeric_limits<float>::infinity(), "1#INF........"},
      {"indefinite", fromBits(0xFFC00000u), "1#IND........"},
      {"positive quiet NaN", fromBits(0x7FC00000u), "1#QNAN......."},
      {"negative quiet NaN with a payload", fromBits(0xFFC00001u), "1#QNAN......."},
      {"quiet NaN with a high payload bit", fromBits(0xFFE00000u), "1#QNAN......."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recio::RealFieldText field = formatRealField(c.value);
    EXPECT_EQ(field.length, 13);
    EXPECT_EQ(text(c.value), c.text);
    // Non-finite values report negative as false, even negative infinity.
    recio::DecimalDigits digits = toDecimalDigits(static_cast<double>(c.value));
    EXPECT_FALSE(digits.finite);
    EXPECT_FALSE(digits.negative);
  }
}

// The intermediate conversion: 17 digits, halfway up, trailing zeros dropped.
TEST(RealFieldTest, DecimalDigits) {
  // The value is 0.digits × 10^exponent, so 1.0 is "1" with exponent 1, 0.5 is "5" with exponent
  // 0, and −3.75 is "375" with exponent 1. Zero is "0" with exponent 0 and is never negative.
  struct Case {
    double value;
    bool negative;
    int exponent;
    const char* digits;
  };
  const Case cases[] = {
      {0.0, false, 0, "0"},
      {-0.0, false, 0, "0"},
      {1.0, false, 1, "1"},
      {0.5, false, 0, "5"},
      {-3.75, true, 1, "375"},
      {1e7, false, 8, "1"},
      {static_cast<double>(0.1f), false, 0, "10000000149011612"},
      {static_cast<double>(1.29f), false, 1, "12899999618530273"},
      // 0.009537696838378906 25 exactly: a tie at the 17th digit, rounded up.
      {10001.0 / 1048576.0, false, -2, "95376968383789063"},
      {static_cast<double>(1.4e-45f), false, -44, "14012984643248171"},
      // Doubles that are no Real: inside the integer path's range and far beyond it.
      {0.1, false, 0, "10000000000000001"},
      {-1e300, true, 301, "10000000000000001"},
      {5e-324, false, -323, "49406564584124654"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    recio::DecimalDigits d = toDecimalDigits(c.value);
    EXPECT_TRUE(d.finite);
    EXPECT_EQ(d.negative, c.negative);
    EXPECT_EQ(d.exponent, c.exponent);
    EXPECT_STREQ(d.digits, c.digits);
    // The digit count must agree with the null-terminated text.
    EXPECT_EQ(d.length, static_cast<int>(std::strlen(c.digits)));
  }
}

}  // namespace
