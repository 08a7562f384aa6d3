// A result table written as text, CSV, JSON and pivoted: each column named
// once, each format reading the same rows.
#include "report_table.h"

#include <gtest/gtest.h>

namespace fctable {
namespace {

// Each column is given a key, a heading and a kind, and an empty heading falls back to the key.
// The pairs column also names the three CSV columns it expands into.
ReportTable intervals() {
  ReportTable table({{"b", "", ColumnKind::Given},
                     {"cl", "CL", ColumnKind::Level},
                     {"n", "", ColumnKind::Whole},
                     {"upper", "UL", ColumnKind::Fixed},
                     {"missing", "hole", ColumnKind::Counts},
                     {"stretches", "", ColumnKind::Pairs, {"stretch", "from", "to"}}});
  table.addRow({3.5, 0.9, 0, 1.0583, std::vector<int>{}, std::vector<MuPair>{{0.0, 0.7457}, {1.0319, 1.0583}}});
  table.addRow({0.1, 0.6827, 12, 17.5049, std::vector<int>{5, 6}, std::vector<MuPair>{{4.25, 17.5049}}});
  return table;
}

// Levels print as percentages (0.9 as 90%, 0.6827 as 68.27%) and counts are joined by spaces. An
// empty count list leaves the line's tail trimmed.
TEST(ReportTable, TextAlignsTheHeadingsAndLeavesThePairsOut) {
  EXPECT_EQ(intervals().text(2),
            "  b      CL   n     UL  hole\n"
            "3.5     90%   0   1.06\n"
            "0.1  68.27%  12  17.50   5 6\n");
}

// Each pair becomes its own line, numbered from 1, with the other columns repeated. An empty count
// list is an empty field.
TEST(ReportTable, CsvNamesEachColumnByItsKeyAndWritesALinePerPair) {
  EXPECT_EQ(intervals().csv(3),
            "b,cl,n,upper,missing,stretch,from,to\n"
            "3.5,0.9,0,1.058,,1,0.000,0.746\n"
            "3.5,0.9,0,1.058,,2,1.032,1.058\n"
            "0.1,0.6827,12,17.505,5 6,1,4.250,17.505\n");
}

// JSON keeps 1.0583 unrounded and omits the empty counts list from row 0.
TEST(ReportTable, JsonKeepsFullPrecisionAndLeavesEmptyCountsOut) {
  const Json rows = intervals().json();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].dump(),
            R"({"b":3.5,"cl":0.9,"n":0,"upper":1.0583,"stretches":[[0.0,0.7457],[1.0319,1.0583]]})");
  EXPECT_EQ(rows[1]["missing"].dump(), "[5,6]");
}

// Each value is b + cl, so b = 2.5 with cl = 0.9 gives 3.4. Text heads the level columns as
// percentages, while CSV heads them with the raw levels.
TEST(ReportTable, PivotPutsOneColumnsValuesAcross) {
  ReportTable table({{"b", "", ColumnKind::Given},
                     {"cl", "", ColumnKind::Level},
                     {"average_upper_limit", "", ColumnKind::Fixed}});
  for (const double b : {0.0, 2.5}) {
    for (const double cl : {0.9, 0.5}) table.addRow({b, cl, b + cl});
  }
  EXPECT_EQ(table.pivotText("b", "cl", "average_upper_limit", 1),
            "  b  90%  50%\n"
            "  0  0.9  0.5\n"
            "2.5  3.4  3.0\n");
  EXPECT_EQ(table.pivotCsv("b", "cl", "average_upper_limit", 1),
            "b,0.9,0.5\n0,0.9,0.5\n2.5,3.4,3.0\n");
}

// A one-value row for two columns throws, and so does a pivot on "cl", which this table does not
// have.
TEST(ReportTable, RefusesARowOfTheWrongWidthAndAnUnknownColumn) {
  ReportTable table({{"mu", "", ColumnKind::Given}, {"coverage", "", ColumnKind::Fixed}});
  EXPECT_THROW(table.addRow({1.0}), std::logic_error);
  EXPECT_THROW(static_cast<void>(table.pivotCsv("mu", "cl", "coverage", 2)), std::logic_error);
}

}  // namespace
}  // namespace fctable
