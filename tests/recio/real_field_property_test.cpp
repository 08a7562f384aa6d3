// formatRealField and toDecimalDigits against an exact big-integer oracle,
// over random bit patterns and the values where rounding and the choice of
// form change.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exact_decimal.h"
#include "exact_decimal_reference.h"
#include "real_field.h"

namespace {

using unittest::referenceDigits;
using unittest::referenceField;

constexpr int kRandomSamples = 300000;

void addWithNeighbours(std::vector<float>& values, float v, int steps) {
  float below = v;
  float above = v;
  values.push_back(v);
  for (int i = 0; i < steps; ++i) {
    below = std::nextafter(below, -std::numeric_limits<float>::infinity());
    above = std::nextafter(above, std::numeric_limits<float>::infinity());
    values.push_back(below);
    values.push_back(above);
  }
}

std::vector<float> sampleValues() {
  std::vector<float> values;
  // Every power of two, every float nearest a power of ten, and neighbours.
  for (int e = -149; e <= 127; ++e) addWithNeighbours(values, std::ldexp(1.0f, e), 2);
  for (int e = -45; e <= 38; ++e) {
    addWithNeighbours(values, static_cast<float>(std::pow(10.0, static_cast<double>(e))), 3);
  }
  // Where the form changes, and the ends of the range.
  addWithNeighbours(values, 1.0f, 64);
  addWithNeighbours(values, 9999999.0f, 16);
  addWithNeighbours(values, 1e7f, 16);
  addWithNeighbours(values, std::numeric_limits<float>::max(), 8);
  addWithNeighbours(values, std::numeric_limits<float>::min(), 8);
  addWithNeighbours(values, std::numeric_limits<float>::denorm_min(), 8);
  addWithNeighbours(values, 0.1f, 8);
  addWithNeighbours(values, 16.0f, 8);
  // Halfway cases at the seventh digit: whole numbers ending in 5 above 1e7,
  // and dyadic fractions with eight significant digits.
  for (int n = 10000005; n < 16777216; n += 9990) values.push_back(static_cast<float>(n));
  for (int m = 1; m < 1280; ++m) values.push_back(std::ldexp(static_cast<float>(m), -7));
  // Halfway cases at the 17th digit.
  const std::vector<float> ties = unittest::tiesAtDigit17();
  values.insert(values.end(), ties.begin(), ties.end());
  std::mt19937 random(20240611u);
  for (int i = 0; i < kRandomSamples; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

// Doubles: every binary exponent with the powers of two, the smallest and the
// largest odd significands and a random one; ties at the 17th digit (odd
// m x 2^-k with m x 5^k of exactly 18 digits); random values near 1, where the
// integer path holds; and random bit patterns, mostly far from 1, where the
// library takes over.
std::vector<double> doubleSampleValues() {
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  std::mt19937_64 random(20240612u);
  std::vector<double> values;
  for (std::uint64_t biased = 0; biased < 0x7FF; ++biased) {
    for (std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, kFraction, random() & kFraction}) {
      values.push_back(std::bit_cast<double>(biased << 52 | fraction));
    }
  }
  std::uint64_t fiveToK = 1;
  for (int k = 1; k <= 27; ++k) {
    fiveToK *= 5;
    const std::uint64_t low = (100000000000000000u + fiveToK - 1) / fiveToK;
    const std::uint64_t high = std::min(999999999999999999u / fiveToK, kFraction * 2 + 1);
    for (int i = 0; i <= 20 && low <= high; ++i) {
      const std::uint64_t m = (low + (high - low) / 20 * static_cast<std::uint64_t>(i)) | 1;
      if (m <= high) values.push_back(std::ldexp(static_cast<double>(m), -k));
    }
  }
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t biased = 1023 - 140 + random() % 268;
    values.push_back(std::bit_cast<double>(biased << 52 | (random() & kFraction)));
  }
  for (int i = 0; i < 50000; ++i) values.push_back(std::bit_cast<double>(random()));
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

std::string describe(float v) {
  std::ostringstream out;
  out << "bits 0x" << std::hex << std::setw(8) << std::setfill('0')
      << std::bit_cast<std::uint32_t>(v) << std::dec << " (" << std::setprecision(9) << v << ")";
  return out.str();
}

TEST(RealFieldPropertyTest, ReferenceAgreesWithKnownTexts) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0.000000E+00"},       {-0.0f, "0.000000E+00"},
      {1.29f, "1.290000"},          {12.345678f, "12.345680"},
      {7.9999995f, "8.000000"},     {1.0078125f, "1.007813"},
      {-1234567.0f, "-1234567.000000"}, {1048576.5f, "1048577.000000"},
      {10000000.0f, "1.000000E+07"}, {0.99999994f, "9.999999E-01"},
      {1.0e-4f, "1.000000E-04"},    {-1.2345678e-4f, "-1.234568E-04"},
      {3.4028235e38f, "3.402823E+38"}, {1.4e-45f, "1.401298E-45"},
      {std::bit_cast<float>(0xFFC00000u), "1#IND........"},
      {std::bit_cast<float>(0x7FC00000u), "1#QNAN......."},
  };
  for (const Case& c : cases) EXPECT_EQ(referenceField(c.value), c.text) << describe(c.value);
}

TEST(RealFieldPropertyTest, MatchesExactReference) {
  const std::vector<float> values = sampleValues();
  int mismatches = 0;
  int halfwayAt17 = 0;
  int halfwayAt7 = 0;
  for (float v : values) {
    unittest::ReferenceDigits expected = referenceDigits(v);
    halfwayAt17 += expected.halfwayAt17 ? 1 : 0;
    halfwayAt7 += expected.halfwayAt7 ? 1 : 0;

    recio::DecimalDigits digits = recio::toDecimalDigits(static_cast<double>(v));
    bool digitsMatch = digits.finite == expected.finite && digits.digits == expected.digits &&
                       digits.length == static_cast<int>(expected.digits.size()) &&
                       (!expected.finite || (digits.negative == expected.negative &&
                                             digits.exponent == expected.exponent));
    recio::RealFieldText field = recio::formatRealField(v);
    std::string text(field.chars, static_cast<std::size_t>(field.length));
    std::string expectedText = referenceField(v);
    if (digitsMatch && text == expectedText) continue;
    if (++mismatches <= 20) {
      ADD_FAILURE() << describe(v) << ": digits " << digits.digits << " E" << digits.exponent
                    << (digits.negative ? " negative" : "") << ", expected " << expected.digits
                    << " E" << expected.exponent << (expected.negative ? " negative" : "")
                    << "; text \"" << text << "\", expected \"" << expectedText << "\"";
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << values.size() << " values";
  // The sample must hold the cases that tell the rounding rules apart.
  EXPECT_GE(halfwayAt17, 200);
  EXPECT_GE(halfwayAt7, 200);
}

TEST(RealFieldPropertyTest, DoublesMatchExactReference) {
  const std::vector<double> values = doubleSampleValues();
  int mismatches = 0;
  int halfwayAt17 = 0;
  for (double v : values) {
    const unittest::ReferenceDigits expected = referenceDigits(v);
    halfwayAt17 += expected.halfwayAt17 ? 1 : 0;
    const recio::DecimalDigits digits = recio::toDecimalDigits(v);
    if (digits.finite == expected.finite && digits.digits == expected.digits &&
        digits.length == static_cast<int>(expected.digits.size()) && digits.negative == expected.negative &&
        (!expected.finite || digits.exponent == expected.exponent)) {
      continue;
    }
    if (++mismatches <= 20) {
      ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint64_t>(v) << std::dec << " ("
                    << std::setprecision(17) << v << "): digits " << digits.digits << " E"
                    << digits.exponent << ", expected " << expected.digits << " E" << expected.exponent;
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << values.size() << " values";
  EXPECT_GE(halfwayAt17, 400);
}

// The exhaustive check of the printed field would pass through the library
// fallback too; every binary exponent of a Real must take the integer path.
TEST(RealFieldPropertyTest, EveryRealTakesTheIntegerPath) {
  int missing = 0;
  for (std::uint32_t biased = 0; biased < 0xFF; ++biased) {
    for (std::uint32_t fraction : {0u, 1u, 0x400000u, 0x7FFFFFu}) {
      const float v = std::bit_cast<float>(biased << 23 | fraction);
      if (v == 0.0f) continue;
      const std::uint64_t significand = biased == 0 ? fraction : fraction | 0x800000u;
      const int exponent = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;
      const std::optional<recio::SeventeenDigits> exact = recio::exactSeventeenDigits(significand, exponent);
      if (!exact) {
        if (++missing <= 20) ADD_FAILURE() << describe(v) << " left the integer path";
        continue;
      }
      const unittest::ReferenceDigits expected = referenceDigits(v);
      std::string digits = std::to_string(exact->digits);
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
      EXPECT_EQ(digits, expected.digits) << describe(v);
      EXPECT_EQ(exact->exponent, expected.exponent) << describe(v);
    }
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
