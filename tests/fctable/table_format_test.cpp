// The text of the table file, CSV, JSON and interval outputs.
#include <gtest/gtest.h>

#include <string>

#include "calculator_layout.h"
#include "output_formats.h"
#include "table_writer.h"

namespace fctable {
namespace {

// Row i holds 1 + i, 2.004999 + i, 3.005001 + i and 10 + i/3. These sit just under and just over a
// half hundredth, so they pin the two-decimal printing: row 0 prints 1.00 2.00 3.01 10.00, and row
// 1 prints 2.00 3.00 4.01 10.33.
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

// Splits the text at each LF and drops the LF. Any text after the last LF is not returned and
// fails the test, so every output must end in a newline; empty text gives no lines and passes.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    result.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end in a newline";
  return result;
}

Conventions plainConventions() {
  Conventions conventions;
  conventions.nonIncreasing = false;
  conventions.roundLimits = false;
  return conventions;
}

// 8 header lines of at most 72 characters, then a row per background, for
// the paper's rows and for others, whatever the construction.
TEST(CalculatorTable, HeaderAndRowsFitTheCalculatorsReading) {
  // The same values as paperRows, with two backgrounds that are no multiple of 0.5, to check that
  // backgrounds are printed with their own digits.
  SensitivityGrid chosen = paperRows();
  chosen.backgrounds[1] = 0.25;
  chosen.backgrounds.back() = 123.456789;
  // Steps much finer than the defaults: the header must still keep each of its lines within 72
  // characters with them.
  Conventions fine;
  fine.backgroundStep = 0.0001;
  fine.muStep = 0.00001;
  for (const SensitivityGrid& table : {paperRows(), chosen}) {
    for (const Conventions& conventions : {Conventions{}, plainConventions(), fine}) {
      const std::vector<std::string> text = lines(formatCalculatorTable(table, conventions));
      // 28 lines: the 8 header lines, then one row for each of the 20 backgrounds.
      ASSERT_EQ(text.size(), 28U);
      for (std::size_t i = 0; i < 8; ++i) EXPECT_LE(text[i].size(), 72U) << text[i];
      EXPECT_EQ(text[8], "0.0 1.00 2.00 3.01 10.00");
    }
  }
  const std::vector<std::string> text = lines(formatCalculatorTable(chosen, Conventions{}));
  // The backgrounds keep their own digits, 0.25 and 123.456789, while 0 prints as 0.0.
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
  EXPECT_NE(raw.find("not made non-increasing in b"), std::string::npos);
  EXPECT_NE(raw.find("not rounded"), std::string::npos);
  EXPECT_EQ(raw.find("Published"), std::string::npos);

  Conventions coarse;
  coarse.backgroundStep = 0.02;
  EXPECT_NE(formatCalculatorTable(paperRows(), coarse).find("step 0.02)"), std::string::npos);
}

TEST(CalculatorTable, RefusesOtherLevels) {
  SensitivityGrid table = paperRows();
  table.levels[0] = 0.68;
  // 0.68 is not one of the calculator's four levels, so the calculator's layout has no column for
  // it.
  EXPECT_THROW(formatCalculatorTable(table, Conventions{}), std::invalid_argument);
}

TEST(OtherFormats, CsvAndJsonCarryEveryValue) {
  // The aggregate order is backgrounds, levels, values. CSV prints backgrounds and levels in
  // shortest form and limits at the 3 decimals asked for, so 4.19837 becomes 4.198.
  const SensitivityGrid table{{0.0, 2.5}, {0.9, 0.5}, {{2.44, 0.7}, {4.19837, 1.5}}};
  EXPECT_EQ(formatCsv(table, 3), "b,0.9,0.5\n0,2.440,0.700\n2.5,4.198,1.500\n");
  // JSON rounds the limits to 2 decimals (4.19837 to 4.20, 0.7 to 0.70) and lists every convention
  // field, including the two steps the plain conventions leave at 0.002 and 0.005.
  EXPECT_EQ(formatJson(table, plainConventions(), 2),
            "{\n"
            "  \"conventions\": {\"non_increasing\": false, \"background_step\": 0.002, "
            "\"round_limits\": false, \"mu_step\": 0.005},\n"
            "  \"levels\": [0.9, 0.5],\n"
            "  \"rows\": [\n"
            "    {\"b\": 0, \"limits\": [2.44, 0.70]},\n"
            "    {\"b\": 2.5, \"limits\": [4.20, 1.50]}\n"
            "  ]\n"
            "}\n");
}

TEST(OtherFormats, IntervalWithChosenDecimals) {
  // 1.0755 at two decimals gives 1.08, and 13.500466 at four gives 13.5005. 2.5 at no decimals
  // gives 2, the tie going to the even neighbour.
  EXPECT_EQ(formatInterval({0.0, 1.0755}, 2), "[0.00, 1.08]\n");
  EXPECT_EQ(formatInterval({2.63264, 13.500466}, 4), "[2.6326, 13.5005]\n");
  EXPECT_EQ(formatInterval({0.5, 2.5}, 0), "[0, 2]\n");
}

}  // namespace
}  // namespace fctable
