// fc-table reads a table with the calculator's own reader: what the
// calculator reads alike gives the same table, and where the calculator
// would end its run fc-table refuses the table in one line that says what
// and where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "calculator_interpolation.h"
#include "calculator_table.h"
#include "table_files.h"

namespace fctable {
namespace {

using recio::ErrorCondition;

std::string header() {
  std::string lines;
  for (int i = 1; i <= 8; ++i) lines += "header line " + std::to_string(i) + "\n";
  return lines;
}

// Twenty valid rows after the header, with `row` (from 0) replaced.
std::string tableWithRow(int row, const std::string& replacement) {
  std::string text = header();
  for (int i = 0; i < 20; ++i) {
    text += i == row ? replacement : std::to_string(i) + " 1 2 3 4";
    text += "\n";
  }
  return text;
}

// Compares the stored bits, not the values. A -0 where the plain table has 0, or any difference in
// the last bit, counts as different.
bool sameBits(const sensitivity::SensitivityTable& a, const sensitivity::SensitivityTable& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CalculatorTableReading, FormsTheCalculatorReadsAlikeGiveThePlainTable) {
  const sensitivity::SensitivityTable plain =
      readCalculatorTable(testing::shippedTable(), "plain").rows;
  const struct {
    const char* name;
    std::string text;
  } forms[] = {
      {"commas between the values", testing::shippedTableWithCommas()},
      {"a sixth value on each row", testing::shippedTableWithSixthValue()},
      {"tabs between the values",
       testing::withRowsEdited(testing::shippedTable(),
                               [](const std::string& row) {
                                 std::string tabs = row;
                                 for (char& c : tabs) {
                                   if (c == ' ') c = '\t';
                                 }
                                 return tabs;
                               })},
      {"each row over two lines",
       testing::withRowsEdited(testing::shippedTable(),
                               [](const std::string& row) {
                                 std::string split = row;
                                 // The first blank becomes a line end, which puts the background
                                 // on one line and its four limits on the next. The read of a row
                                 // carries on to the next line until it has its five values.
                                 split[split.find(' ')] = '\n';
                                 return split;
                               })},
      {"CR LF line ends",
       testing::withRowsEdited(testing::shippedTable(), [](const std::string& row) { return row + "\r"; })},
  };
  for (const auto& form : forms) {
    EXPECT_TRUE(sameBits(readCalculatorTable(form.text, form.name).rows, plain)) << form.name;
  }
}

// -0, and a value that rounds to -0 in single precision, are no negative
// background: the square root of -0 is -0.
TEST(CalculatorTableReading, MinusZeroIsNoNegativeBackground) {
  // -1.0E-46 is below half the smallest single-precision subnormal, so it rounds to -0. The test
  // checks both that the root keeps the sign bit and that it compares equal to 0.
  const CalculatorTable table = readCalculatorTable(tableWithRow(0, "-1.0E-46 1 2 3 4"), "t.dat");
  EXPECT_TRUE(std::signbit(table.rows.sqrtBackground[0]));
  EXPECT_EQ(table.rows.sqrtBackground[0], 0.0f);
}

struct RefusedCase {
  const char* name;
  std::string text;
  std::string message;  // after "t.dat is not a calculator table: "
  ErrorCondition condition;
};

TEST(CalculatorTableReading, RefusedWhereTheCalculatorEndsItsRun) {
  const std::string endOfInput =
      "end of input: another line was needed and there is none (fcsens ends with run-time error F6501)";
  // In the second non-number case the number runs into x with no blank. The negative subnormal
  // -1.0E-45 rounds to -1.4013e-45, which unlike -1.0E-46 stays negative, so its square root is
  // refused. Square-root refusals name the row, counted from 1, not the line.
  const RefusedCase cases[] = {
      {"empty", "", "it is empty", ErrorCondition::EndOfFile},
      {"one header line", "header\n", "line 1: " + endOfInput, ErrorCondition::EndOfFile},
      {"the header alone", header(), "line 8: " + endOfInput, ErrorCondition::EndOfFile},
      {"cut in the third row", header() + "0 1 2 3 4\n1 1 2 3 4\n2 1 2\n", "line 11: " + endOfInput,
       ErrorCondition::EndOfFile},
      {"the last row without its last value", tableWithRow(19, "19 1 2 3"), "line 28: " + endOfInput,
       ErrorCondition::EndOfFile},
      {"a value that is not a number", tableWithRow(4, "4 1 x 3 4"),
       "line 13: expected a number, found text that is not a number (fcsens ends with run-time error F6103)",
       ErrorCondition::InvalidRealText},
      {"a value that is not a number at the end of its line", tableWithRow(4, "4 1 2 3 4x"),
       "line 13: expected a number, found text that is not a number (fcsens ends with run-time error F6103)",
       ErrorCondition::InvalidRealText},
      {"a quoted value", tableWithRow(2, "2 1 '2' 3 4"),
       "line 11: expected a number, found a quoted or parenthesized value (fcsens ends with run-time error "
       "F6504)",
       ErrorCondition::NotARealValue},
      {"a value beyond single precision", tableWithRow(0, "0 1 2 3 4e38"),
       "line 9: the number is outside the single-precision range (magnitude above 3.4028235E+38) (fcsens "
       "ends with run-time error F6104)",
       ErrorCondition::RealOutOfRange},
      {"a negative background", testing::fileBytes(testing::fixtureTablePath("negative_background.dat")),
       "row 8 has the negative background -1: sqrt: DOMAIN error (fcsens ends with run-time error M6201)",
       ErrorCondition::SqrtDomain},
      {"a negative subnormal background", tableWithRow(19, "-1.0E-45 1 2 3 4"),
       "row 20 has the negative background -1.4013e-45: sqrt: DOMAIN error (fcsens ends with run-time "
       "error M6201)",
       ErrorCondition::SqrtDomain},
  };
  for (const RefusedCase& c : cases) {
    // A read that returns is a failure. The expected errors are CalculatorTableError; any other
    // exception type escapes the loop and fails the test.
    try {
      readCalculatorTable(c.text, "t.dat");
      ADD_FAILURE() << c.name << ": read";
    } catch (const CalculatorTableError& error) {
      EXPECT_EQ(error.what(), "t.dat is not a calculator table: " + c.message) << c.name;
      EXPECT_EQ(error.condition(), c.condition) << c.name;
    }
  }
}

// The table names a file of tests/e2e/tables/; an empty name selects the shipped table instead.
struct InterpolationCase {
  std::string table;
  float background;
  std::string message;  // after "... fails at b = "
  ErrorCondition condition;
};

// The calculator's own test tables, at the backgrounds where it ends its
// run with these reports (tests/e2e/dialogue_test.cpp), and a negative
// background, which it ends its run on whatever the table.
TEST(CalculatorTableReading, InterpolationFaultsAreTheCalculators) {
  // The three fixture tables are interpolated at the background where each one fails, and b = -1
  // fails on the shipped table. The message and condition must match in each case.
  const InterpolationCase cases[] = {
      {"equal_backgrounds_rising_limits.dat", 3.0f,
       "3: floating-point error: divide by zero (fcsens ends with run-time error M6103)",
       ErrorCondition::FloatDivideByZero},
      {"equal_backgrounds_equal_limits.dat", 0.0f,
       "0: floating-point error: invalid (fcsens ends with run-time error M6101)", ErrorCondition::FloatInvalid},
      {"alternating_limits.dat", 2.0f, "2: floating-point error: overflow (fcsens ends with run-time error M6104)",
       ErrorCondition::FloatOverflow},
      {"", -1.0f, "-1: sqrt: DOMAIN error (fcsens ends with run-time error M6201)", ErrorCondition::SqrtDomain},
  };
  for (const InterpolationCase& c : cases) {
    const std::string name = c.table.empty() ? "fc_tab12.dat" : c.table;
    const std::string text =
        c.table.empty() ? testing::shippedTable() : testing::fileBytes(testing::fixtureTablePath(c.table));
    // Reading must succeed: each of these tables is refused only when it is interpolated at its
    // background. The message names the table, and the shipped one is named fc_tab12.dat.
    const CalculatorTable table = readCalculatorTable(text, name);
    try {
      calculatorInterpolation(table, c.background);
      ADD_FAILURE() << name << ": interpolated";
    } catch (const CalculatorTableError& error) {
      EXPECT_EQ(error.what(), "the calculator's interpolation of " + name + " fails at b = " + c.message) << name;
      EXPECT_EQ(error.condition(), c.condition) << name;
    }
  }
}

}  // namespace
}  // namespace fctable
