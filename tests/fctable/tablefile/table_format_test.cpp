// The text of the calculator's table file.
#include <gtest/gtest.h>

#include <string>

#include "calculator_layout.h"
#include "sensitivity_table.h"
#include "table_writer.h"
#include "test_conventions.h"

namespace fctable {
namespace {

using testing::plainConventions;

// Each row is built from its index i as i+1, 2.004999+i, 3.005001+i and 10+i/3, so that rounding
// to 0.01 falls just below and just above the half. For row 0 that gives 1.00, 2.00, 3.01 and
// 10.00.
SensitivityGrid paperRows() {
  SensitivityGrid table;
  table.backgrounds.assign(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
  table.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    const double x = static_cast<double>(i);
    table.values.push_back({1.0 + x, 2.004999 + x, 3.005001 + x, 10.0 + x / 3.0});
  }
  return table;
}

// Splits at each '\n' and drops anything after the last one. Text that does not end in a newline
// is flagged, and empty text gives no lines without a failure.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    result.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end in a newline";
  return result;
}

// The calculator's 8 header lines of at most 72 characters, then a row per
// background, for the paper's rows and for others, whatever the construction.
TEST(CalculatorTable, HeaderAndRowsFitTheCalculatorsReading) {
  SensitivityGrid chosen = paperRows();
  // Only the backgrounds change, so row 1 keeps its values: 2, 3.004999 → 3.00, 4.005001 → 4.01,
  // and 10+1/3 → 10.33.
  chosen.backgrounds[1] = 0.25;
  chosen.backgrounds.back() = 123.456789;
  Conventions fine;
  // A step this small must still leave every header line within the width.
  fine.backgroundStep = 0.0001;
  Conventions supremum;
  supremum.reading = WindowReading::Supremum;
  for (const SensitivityGrid& table : {paperRows(), chosen}) {
    for (const Conventions& conventions : {Conventions{}, plainConventions(), fine, supremum}) {
      const std::vector<std::string> text = lines(formatCalculatorTable(table, conventions));
      constexpr auto kHeaderLines = static_cast<std::size_t>(sensitivity::kHeaderLineCount);
      // Exactly one line per background follows the header, with nothing after the last row.
      ASSERT_EQ(text.size(), kHeaderLines + table.backgrounds.size());
      for (std::size_t i = 0; i < kHeaderLines; ++i) {
        EXPECT_LE(text[i].size(), static_cast<std::size_t>(sensitivity::kHeaderLineWidth)) << text[i];
      }
      // The first row reads the same for both grids and under every convention tried.
      EXPECT_EQ(text[kHeaderLines], "0.0 1.00 2.00 3.01 10.00");
    }
  }
  const std::vector<std::string> text = lines(formatCalculatorTable(chosen, Conventions{}));
  EXPECT_EQ(text[9], "0.25 2.00 3.00 4.01 10.33");
  EXPECT_EQ(text[27], "123.456789 20.00 21.00 22.01 16.33");
}

// The header says how the values were computed.
TEST(CalculatorTable, HeaderNamesTheConventions) {
  const std::string standard = formatCalculatorTable(paperRows(), Conventions{});
  EXPECT_NE(standard.find("Table XII"), std::string::npos);
  EXPECT_NE(standard.find("non-increasing in b"), std::string::npos);
  EXPECT_NE(standard.find("rounded to 0.01"), std::string::npos);

  const std::string raw = formatCalculatorTable(paperRows(), plainConventions());
  // Plain conventions negate both statements and drop the claim of publication.
  EXPECT_NE(raw.find("not made non-increasing in b"), std::string::npos);
  EXPECT_NE(raw.find("not rounded"), std::string::npos);
  EXPECT_EQ(raw.find("Published"), std::string::npos);

  Conventions coarse;
  coarse.backgroundStep = 0.02;
  EXPECT_NE(formatCalculatorTable(paperRows(), coarse).find("step 0.02)"), std::string::npos);

  Conventions supremum;
  supremum.reading = WindowReading::Supremum;
  const std::string sup = formatCalculatorTable(paperRows(), supremum);
  EXPECT_NE(sup.find("(supremum over b' in [b, b+1])"), std::string::npos);
  EXPECT_EQ(sup.find("Published"), std::string::npos);
}

TEST(CalculatorTable, RefusesOtherLevels) {
  SensitivityGrid table = paperRows();
  // Any level other than the calculator's own makes the writer throw rather than write a table.
  table.levels[0] = 0.68;
  EXPECT_THROW(formatCalculatorTable(table, Conventions{}), std::invalid_argument);
}

}  // namespace
}  // namespace fctable
