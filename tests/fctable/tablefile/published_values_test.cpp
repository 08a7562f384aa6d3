// The table fc-table writes by default against the values the paper prints
// in Table XII, and against the table file shipped with the calculator.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "calculator_layout.h"
#include "fcsens/fcsens.h"
#include "table_files.h"
#include "worker_threads.h"

namespace fctable {
namespace {

// The rows of a table file as text: the 8 header lines skipped, each row
// split at its spaces.
std::vector<std::vector<std::string>> tableRows(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < 8 && std::getline(in, line); ++i) {
  }
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string field; fields >> field;) row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

struct Published {
  double background;
  std::size_t column;  // 0: 68.27%, 1: 90.00%, 2: 95.00%, 3: 99.00%
  const char* value;
};

// Table XII of Feldman and Cousins: the whole 90% column, the 68.27% column
// for b = 0 to 4, and the b = 0 row.
constexpr Published kPublished[] = {
    {0.0, 1, "2.44"},  {0.5, 1, "2.86"},  {1.0, 1, "3.28"},  {1.5, 1, "3.62"},
    {2.0, 1, "3.94"},  {2.5, 1, "4.20"},  {3.0, 1, "4.42"},  {3.5, 1, "4.63"},
    {4.0, 1, "4.83"},  {5.0, 1, "5.18"},  {6.0, 1, "5.53"},  {7.0, 1, "5.90"},
    {8.0, 1, "6.18"},  {9.0, 1, "6.49"},  {10.0, 1, "6.76"}, {11.0, 1, "7.02"},
    {12.0, 1, "7.28"}, {13.0, 1, "7.51"}, {14.0, 1, "7.75"}, {15.0, 1, "7.99"},
    {0.0, 0, "1.29"},  {0.5, 0, "1.52"},  {1.0, 0, "1.82"},  {1.5, 0, "2.07"},
    {2.0, 0, "2.29"},  {2.5, 0, "2.45"},  {3.0, 0, "2.62"},  {3.5, 0, "2.78"},
    {4.0, 0, "2.91"},  {0.0, 2, "3.09"},  {0.0, 3, "4.74"},
};

std::string decimals(double value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

TEST(PublishedValues, EveryPublishedValueComesOutAtTwoDecimals) {
  const auto rows = tableRows(testing::generatedTable());
  ASSERT_EQ(rows.size(), kPaperBackgrounds.size());
  for (const Published& published : kPublished) {
    const std::string b = decimals(published.background, 1);
    std::size_t row = 0;
    while (row < rows.size() && rows[row].at(0) != b) ++row;
    ASSERT_LT(row, rows.size()) << "no row for b = " << b;
    ASSERT_EQ(rows[row].size(), 5U);
    EXPECT_EQ(rows[row][published.column + 1], published.value)
        << "b = " << b << ", level " << kCalculatorLevels[published.column];
  }
}

TEST(PublishedValues, RegeneratedTableIsTheShippedFile) {
  const std::string shipped = testing::shippedTable();
  ASSERT_FALSE(shipped.empty()) << "data/fc_tab12.dat not readable";
  EXPECT_EQ(testing::generatedTable(), shipped);
}

// The other reading of convention A, the supremum over every b', is never
// below the grid's and raises no value of this table to the next
// hundredth: Table XII cannot tell the two readings apart.
TEST(PublishedValues, SupremumReadingGivesTheSameTable) {
  SensitivityRequest request;
  request.backgrounds.assign(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
  request.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());
  const SensitivityGrid grid = computeSensitivities(request, onWorkerThreads(2));
  request.conventions.reading = WindowReading::Supremum;
  const SensitivityGrid supremum = computeSensitivities(request, onWorkerThreads(2));
  const auto rows = tableRows(testing::generatedTable());
  ASSERT_EQ(rows.size(), kPaperBackgrounds.size());
  int higher = 0;
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 5U);
    for (std::size_t j = 0; j < 4; ++j) {
      EXPECT_GE(supremum.values[i][j], grid.values[i][j]);
      EXPECT_EQ(decimals(supremum.values[i][j], 2), rows[i][j + 1])
          << "b = " << grid.backgrounds[i] << ", level " << kCalculatorLevels[j];
      higher += supremum.values[i][j] > grid.values[i][j];
    }
  }
  EXPECT_GT(higher, 0);
}

// With both conventions off the plain construction is computed. Convention
// A only raises limits; B and the printed rounding each move a value by at
// most half a hundredth. So the plain values are at most 0.01 above the
// published ones, and in places clearly below them.
TEST(PublishedValues, PlainConstructionIsSlightlyBelowThePublishedValues) {
  SensitivityRequest request;
  request.backgrounds.assign(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
  request.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());
  request.conventions.nonIncreasing = false;
  request.conventions.roundLimits = false;
  const SensitivityGrid plain = computeSensitivities(request, onWorkerThreads(2));
  double largestShortfall = 0.0;
  for (const Published& published : kPublished) {
    std::size_t row = 0;
    while (plain.backgrounds[row] != published.background) ++row;
    const double difference = plain.values[row][published.column] - std::stod(published.value);
    EXPECT_LT(difference, 0.0101) << "b = " << published.background;
    EXPECT_GT(difference, -0.05) << "b = " << published.background;
    largestShortfall = std::min(largestShortfall, difference);
  }
  // Without the conventions the published values are not reproduced: the
  // 68.27% value at b = 2 is 0.035 short.
  EXPECT_LT(largestShortfall, -0.03);
}

}  // namespace
}  // namespace fctable
