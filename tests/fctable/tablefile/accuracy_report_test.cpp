// The accuracy report interpolates with the calculator's own routine, and
// measures the difference it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "accuracy_report.h"
#include "calculator_interpolation.h"
#include "calculator_layout.h"
#include "calculator_table.h"
#include "dialogue.h"
#include "table_files.h"

namespace fctable {
namespace {

CalculatorTable shipped() { return readCalculatorTable(testing::shippedTable(), "fc_tab12.dat"); }

TEST(AccuracyReport, ReadsTheTableAsTheCalculatorDoes) {
  const CalculatorTable table = shipped();
  EXPECT_EQ(table.name, "fc_tab12.dat");
  EXPECT_EQ(table.rows.background[0], 0.0f);
  EXPECT_EQ(table.rows.background[9], 5.0f);
  EXPECT_EQ(table.rows.background[19], 15.0f);
  EXPECT_EQ(table.rows.limit68[0], 1.29f);
  EXPECT_EQ(table.rows.limit99[19], 12.90f);
  EXPECT_EQ(table.rows.sqrtBackground[1], std::sqrt(0.5f));
}

// Bit for bit the calculator's answer, column for column, on both sides of
// b = 16 where its order changes, and at the table's own rows.
TEST(AccuracyReport, InterpolatesBitForBitAsTheCalculator) {
  const CalculatorTable table = shipped();
  std::vector<float> backgrounds{0.0f, 15.999999f, 16.0f, 16.000002f, 100.0f, 1e4f};
  for (float b = 0.0f; b < 120.0f; b += 0.173f) backgrounds.push_back(b);
  for (const float b : table.rows.background) backgrounds.push_back(b);
  for (const float b : backgrounds) {
    const auto ours = calculatorInterpolation(table, b);
    const sensitivity::Sensitivities theirs = sensitivity::interpolateSensitivities(table.rows, b);
    const float expected[] = {theirs.sensitivity68, theirs.sensitivity90, theirs.sensitivity95,
                              theirs.sensitivity99};
    for (std::size_t j = 0; j < 4; ++j) {
      EXPECT_EQ(std::memcmp(&ours[j], &expected[j], sizeof(float)), 0)
          << "b = " << b << ", column " << j << ": " << ours[j] << " vs " << expected[j];
    }
  }
}

// Computed values made up so that the differences are known: the
// calculator's value minus an offset, so that the reported difference
// (interpolated - computed) is the offset itself. It peaks at one background
// per range: -0.05 at b = 7.5 and +0.5 at b = 80.
TEST(AccuracyReport, FindsTheLargestDifferenceAndWhere) {
  const CalculatorTable table = shipped();
  SensitivityGrid computed;
  computed.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());
  for (const double b : {0.0, 2.0, 7.5, 15.0, 30.0, 80.0}) {
    const auto interpolated = calculatorInterpolation(table, static_cast<float>(b));
    std::vector<double> row;
    for (std::size_t j = 0; j < 4; ++j) {
      double offset = 0.001 * static_cast<double>(j + 1);
      if (b == 7.5) offset = -0.05;
      if (b == 80.0) offset = 0.5;
      row.push_back(static_cast<double>(interpolated[j]) - offset);
    }
    computed.backgrounds.push_back(b);
    computed.values.push_back(row);
  }
  const std::vector<AccuracyRange> ranges = compareInterpolation(table, computed);
  ASSERT_EQ(ranges.size(), 2U);
  EXPECT_EQ(ranges[0].points, 4U);
  EXPECT_EQ(ranges[1].points, 2U);
  EXPECT_EQ(ranges[1].to, 80.0);
  for (std::size_t j = 0; j < 4; ++j) {
    // The sign is kept: the calculator is 0.05 below the computed value.
    EXPECT_NEAR(ranges[0].columns[j].absolute.value, -0.05, 1e-12);
    EXPECT_EQ(ranges[0].columns[j].absolute.background, 7.5);
    const double at7 = static_cast<double>(calculatorInterpolation(table, 7.5f)[j]);
    EXPECT_NEAR(ranges[0].columns[j].relative.value, -0.05 / (at7 + 0.05), 1e-12);
    EXPECT_EQ(ranges[0].columns[j].relative.background, 7.5);
    EXPECT_NEAR(ranges[1].columns[j].absolute.value, 0.5, 1e-12);
    EXPECT_EQ(ranges[1].columns[j].absolute.background, 80.0);
    const double at80 = static_cast<double>(calculatorInterpolation(table, 80.0f)[j]);
    EXPECT_NEAR(ranges[1].columns[j].relative.value, 0.5 / (at80 - 0.5), 1e-12);
    EXPECT_EQ(ranges[1].columns[j].relative.background, 80.0);
  }
  const std::string report = formatAccuracyReport(ranges);
  EXPECT_NE(report.find("b from 0 to 15 (4 backgrounds)"), std::string::npos) << report;
  EXPECT_NE(report.find("b above 15 to 80 (2 backgrounds)"), std::string::npos) << report;
  EXPECT_NE(report.find("-0.05000 (   7.50)"), std::string::npos) << report;
  EXPECT_NE(report.find("+0.50000 (  80.00)"), std::string::npos) << report;
}

}  // namespace
}  // namespace fctable
