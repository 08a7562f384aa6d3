// Number lists as typed on the command line: values and ranges, ranges that
// step on the typed decimals, levels as percentages, repeats, and the
// decimals behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "number_list.h"
#include "typed_decimal.h"

namespace fctable {
namespace {

// The doubles nearest to the decimals, read by the C library.
std::vector<double> nearest(const std::vector<const char*>& decimals) {
  std::vector<double> values;
  for (const char* decimal : decimals) values.push_back(std::strtod(decimal, nullptr));
  return values;
}

TEST(NumberList, ValuesAndRanges) {
  const struct {
    const char* text;
    std::vector<double> values;
  } cases[] = {
      {"0,1,2.5", {0.0, 1.0, 2.5}},
      {"0:2:0.5", {0.0, 0.5, 1.0, 1.5, 2.0}},
      {"0:4:0.5,5:7:1", {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0}},
      {"3:3:1", {3.0}},
      {"1e1,.5", {10.0, 0.5}},
      // FIRST:LAST steps by 1, as --n 0:20 does.
      {"0:4", {0.0, 1.0, 2.0, 3.0, 4.0}},
      {"1:2", {1.0, 2.0}},
      {"0.5:2", {0.5, 1.5}},
      // LAST is left out when it is off the grid.
      {"0:1:0.3", nearest({"0", "0.3", "0.6", "0.9"})},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumberList(c.text), c.values) << c.text;
}

TEST(NumberList, RefusesMalformedItems) {
  for (const char* text : {"", "1,", ",1", "a", "1:2:3:4", "2:1:0.5", "2:1", "0:1:0", "0:1:-1",
                           "1.5x", "inf", "nan", "0:1e9:1e-9", " 1", ":1", "1:", "+1", "0x10"}) {
    EXPECT_THROW(parseNumberList(text), std::invalid_argument) << "'" << text << "'";
  }
}

// Each value of a range is the decimal FIRST + i STEP as typed, not the sum
// of doubles: 0:0.3:0.1 ends on 0.3, and no label reads 0.30000000000000004.
TEST(NumberList, RangesGiveTheDecimalsAsTyped) {
  const struct {
    const char* text;
    std::vector<const char*> decimals;
  } cases[] = {
      {"0:0.3:0.1", {"0", "0.1", "0.2", "0.3"}},
      {"0.6:1.2:0.1", {"0.6", "0.7", "0.8", "0.9", "1", "1.1", "1.2"}},
      {"0.35:0.47:0.06", {"0.35", "0.41", "0.47"}},
      {"-0.3:0.3:0.15", {"-0.3", "-0.15", "0", "0.15", "0.3"}},
      {"1e-3:1.4e-3:1e-4", {"0.001", "0.0011", "0.0012", "0.0013", "0.0014"}},
      {"7e-7:1.1e-6:2E-7", {"7e-7", "9e-7", "1.1e-6"}},
      {"0.5e1:6:.25", {"5", "5.25", "5.5", "5.75", "6"}},
      {"0:1e30:2.5e29", {"0", "2.5e29", "5e29", "7.5e29", "1e30"}},
      {"1e-300:3e-300:1e-300", {"1e-300", "2e-300", "3e-300"}},
      {"100.1:100.4:0.1", {"100.1", "100.2", "100.3", "100.4"}},
      {"1.1:1.2", {"1.1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumberList(c.text), nearest(c.decimals)) << c.text;

  // Every value of a long range reads as its two decimals.
  const std::vector<double> values = parseNumberList("0:15:0.01");
  ASSERT_EQ(values.size(), 1501U);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string decimal = std::to_string(i / 100) + "." + std::to_string(i % 100 / 10) +
                                std::to_string(i % 10);
    EXPECT_EQ(values[i], std::strtod(decimal.c_str(), nullptr)) << decimal;
    EXPECT_LE(shortestDecimal(values[i]).size(), decimal.size()) << shortestDecimal(values[i]);
  }
}

// Whether LAST is reached, and whether the range is in order, is decided on
// the typed digits, even where the doubles of two decimals are equal.
TEST(NumberList, EndsDecidedOnTheTypedDigits) {
  EXPECT_EQ(parseNumberList("0:0.9:0.3"), nearest({"0", "0.3", "0.6", "0.9"}));
  EXPECT_EQ(parseNumberList("0:0.89999999:0.3").size(), 3U);
  EXPECT_EQ(parseNumberList("0.3:0.30000000000000001:1e-17").size(), 2U);
  EXPECT_THROW(parseNumberList("0.30000000000000001:0.3"), std::invalid_argument);
}

// Beyond 18 significant digits the range is stepped in doubles, each value
// from its index, LAST included to within a millionth of a step.
TEST(NumberList, ManyDigitsAreSteppedInDoubles) {
  const std::vector<double> values = parseNumberList("0:1:0.1000000000000000001");
  ASSERT_EQ(values.size(), 11U);
  EXPECT_EQ(values[3], 3 * 0.1);
  EXPECT_EQ(values[10], 1.0);
  EXPECT_EQ(parseNumberList("0.12345678901234567891:1.2:0.5"),
            (std::vector<double>{0.12345678901234567891, 0.12345678901234567891 + 0.5,
                                 0.12345678901234567891 + 2 * 0.5}));
}

// A range gives at most kMaxRangeValues values, and the refusal says so.
TEST(NumberList, TooManyValuesNamesTheLimit) {
  EXPECT_EQ(parseNumberList("1:1000000").size(), kMaxRangeValues);
  EXPECT_EQ(parseNumberList("0:0.999999:0.000001").size(), kMaxRangeValues);
  for (const char* text : {"0:1000000", "0:1:0.000001", "0:1:0.0000001", "0:1e300:1e-300",
                           "0:1:0.00000010000000000000000001", "5,0:2e6"}) {
    try {
      parseNumberList(text);
      ADD_FAILURE() << text << " is taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find("has too many values (a range gives at most " +
                                               std::to_string(kMaxRangeValues) + ")"),
                std::string::npos)
          << error.what();
    }
  }
}

// 0.9, 90% and 90 are the same level, bit for bit, and so are 68.27,
// 68.27% and 0.6827: a percentage is the decimal it names, not a division
// that could miss the calculator's levels by an ulp. Ranges of levels give
// their decimals as typed too.
TEST(LevelList, FractionsPercentagesAndNumbersAboveOne) {
  const struct {
    const char* text;
    std::vector<double> levels;
  } cases[] = {
      {"0.9", {0.9}},
      {"90%", {0.9}},
      {"90", {0.9}},
      {"68.27", {0.6827}},
      {"68.27%,0.9,95,99%", {0.6827, 0.9, 0.95, 0.99}},
      {"0.5%", {0.005}},
      {"1%", {0.01}},
      {"90:92", {0.9, 0.91, 0.92}},
      {"90%:92%:1%", {0.9, 0.91, 0.92}},
      {"0.1:0.3:0.1", nearest({"0.1", "0.2", "0.3"})},
      {"0.1%:0.3%:0.1%", nearest({"0.001", "0.002", "0.003"})},
      {"90:90.3:0.1", nearest({"0.9", "0.901", "0.902", "0.903"})},
      {"68.27%:68.3%:0.01%", nearest({"0.6827", "0.6828", "0.6829", "0.683"})},
      {"99.9:99.99:0.03", nearest({"0.999", "0.9993", "0.9996", "0.9999"})},
      {"99.99", {0.9999}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseLevelList(c.text), c.levels) << c.text;
  for (const char* text : {"", "%", "90%%", "ninety", "90,", "9%0"}) {
    EXPECT_THROW(parseLevelList(text), std::invalid_argument) << "'" << text << "'";
  }
  EXPECT_EQ(percentText(0.6827), "68.27%");
  EXPECT_EQ(percentText(0.9), "90%");
  EXPECT_EQ(percentText(0.005), "0.5%");
}

// The first value that repeats one before it, wherever the two are.
TEST(NumberList, FirstRepeat) {
  const struct {
    std::vector<double> values;
    std::optional<std::size_t> repeat;
  } cases[] = {
      {{}, std::nullopt},
      {{1.0}, std::nullopt},
      {{3.0, 1.0, 2.0}, std::nullopt},
      {{1.0, 2.0, 1.0}, 2},
      {{5.0, 7.0, 7.0, 5.0}, 2},
      {{3.0, 1.0, 2.0, 1.0, 3.0}, 3},
      {{2.0, 1.0, 2.0, 1.0}, 2},
      {{0.0, -0.0}, 1},
      {{0.5, 0.25 + 0.25}, 1},
      {{0.3, 0.1 + 0.2}, std::nullopt},
      // Several rising runs, as ranges and single values give.
      {{4.0, 5.0, 1.0, 2.0, 3.0, 0.0, 6.0}, std::nullopt},
      {{4.0, 5.0, 1.0, 2.0, 3.0, 0.0, 2.0}, 6},
      {{1.0, 2.0, 3.0, 0.5, 4.0, 0.25, 3.0, 9.0}, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(firstRepeat(c.values), c.repeat);

  // In a long list, a repeat at the far end of it, and one in its middle.
  std::vector<double> values = parseNumberList("0:10:0.00002");
  ASSERT_EQ(values.size(), 500001U);
  EXPECT_EQ(firstRepeat(values), std::nullopt);
  values.push_back(0.0);
  EXPECT_EQ(firstRepeat(values), 500001U);
  values.insert(values.begin() + 250000, 9.99998);
  EXPECT_EQ(firstRepeat(values), 500000U);
}

TEST(TypedDecimal, DigitsAndExponentAsTyped) {
  const struct {
    const char* text;
    std::optional<TypedDecimal> decimal;
  } cases[] = {
      {"0", TypedDecimal{0, 0}},
      {"-0.000", TypedDecimal{0, 0}},
      {"0e99999", TypedDecimal{0, 0}},
      {"1", TypedDecimal{1, 0}},
      {"1200", TypedDecimal{12, 2}},
      {"40.", TypedDecimal{4, 1}},
      {".5", TypedDecimal{5, -1}},
      {"007.0250", TypedDecimal{7025, -3}},
      {"-1.250e-3", TypedDecimal{-125, -5}},
      {"2E+3", TypedDecimal{2, 3}},
      {"1e400", TypedDecimal{1, 400}},
      {"123456789012345678", TypedDecimal{123456789012345678, 0}},
      {"12345678901234567800", TypedDecimal{123456789012345678, 2}},
      {"0.000000000000000000123456789012345678", TypedDecimal{123456789012345678, -36}},
      {"1234567890123456789", std::nullopt},  // 19 digits
      {"1.234567890123456789", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1.2.3", std::nullopt},
      {"x1", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<TypedDecimal> decimal = typedDecimal(c.text);
    ASSERT_EQ(decimal.has_value(), c.decimal.has_value()) << c.text;
    if (!decimal) continue;
    EXPECT_EQ(decimal->digits, c.decimal->digits) << c.text;
    EXPECT_EQ(decimal->exponent, c.decimal->exponent) << c.text;
  }
}

TEST(TypedDecimal, ScaledToACommonExponent) {
  const TypedDecimal half{5, -1};
  const TypedDecimal two{2, 0};
  const TypedDecimal quarter{25, -2};
  EXPECT_EQ(finestExponent({half, two, quarter}), -2);
  EXPECT_EQ(finestExponent({TypedDecimal{}, two}), 0);
  EXPECT_EQ(finestExponent({TypedDecimal{}}), 0);
  EXPECT_EQ(scaledTo(half, -2), 50);
  EXPECT_EQ(scaledTo(two, -2), 200);
  EXPECT_EQ(scaledTo(TypedDecimal{}, -300), 0);
  EXPECT_EQ(scaledTo(TypedDecimal{-9, 0}, -18), -9'000'000'000'000'000'000);
  EXPECT_EQ(scaledTo(TypedDecimal{1, 0}, -19), std::nullopt);  // 10^19 > 2^63
  EXPECT_EQ(scaledTo(TypedDecimal{1, 400}, -400), std::nullopt);
}

TEST(TypedDecimal, NearestDouble) {
  const struct {
    std::int64_t digits;
    int exponent;
    const char* decimal;
  } cases[] = {
      {3, -1, "0.3"},
      {-7, -1, "-0.7"},
      {0, -5, "0"},
      {123456789012345678, -17, "1.23456789012345678"},
      {999999999999999999, 0, "999999999999999999"},
      {-9'223'372'036'854'775'807, 0, "-9223372036854775807"},
      {5, 300, "5e300"},
      {1, -320, "1e-320"},  // subnormal
      {17976931348623157, 292, "1.7976931348623157e308"},
      {3, -324, "3e-324"},  // rounds to the smallest subnormal
  };
  for (const auto& c : cases) {
    const double expected = std::strtod(c.decimal, nullptr);
    EXPECT_EQ(nearestDouble(c.digits, c.exponent), expected) << c.decimal;
    EXPECT_EQ(std::signbit(nearestDouble(c.digits, c.exponent)), std::signbit(expected))
        << c.decimal;
  }
}

}  // namespace
}  // namespace fctable
