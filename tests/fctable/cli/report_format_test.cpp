// The writing of results: JSON at full precision, aligned text, the
// conventions named, and each command's report on results made by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "conventions_text.h"
#include "json_text.h"
#include "reports.h"
#include "text_table.h"

namespace fctable {
namespace {

// Every double written is the shortest text that reads back as itself:
// nlohmann-json's own writer gives 4.8840042372442944 and
// 19.742002102859882 for the first two.
TEST(JsonText, NumbersAreShortestRoundTrip) {
  // The set includes 0.1 + 0.2, which needs seventeen digits to read back, the smallest subnormal
  // 5e-324, and whole values 0.0 and 3.0, which must come out as "0" and "3" with no fraction.
  const double values[] = {
      4.884004237244294, 19.74200210285988, 0.1 + 0.2, 1e300, 5e-324, 2.44, 0.0, 3.0, -0.5};
  const char* texts[] = {"4.884004237244294",
                         "19.74200210285988",
                         "0.30000000000000004",
                         "1e+300",
                         "5e-324",
                         "2.44",
                         "0",
                         "3",
                         "-0.5"};
  // Each value is written alone in an object, so the whole text can be matched exactly: two-space
  // indent, a space after the colon and a final newline.
  for (std::size_t i = 0; i < std::size(values); ++i) {
    Json document = Json::object();
    document["x"] = values[i];
    const std::string text = jsonText(document);
    EXPECT_EQ(text, std::string("{\n  \"x\": ") + texts[i] + "\n}\n");
    // Exact equality: the written text must parse back to the very same double, not merely a close
    // one.
    EXPECT_EQ(Json::parse(text)["x"].get<double>(), values[i]);
  }
  // NaN has no JSON spelling and is written as null. Quotes and backslashes are escaped, and 7
  // stays an integer. The fields come out in the order they were set (nan, name, count), not
  // sorted.
  Json odd = Json::object();
  odd["nan"] = std::numeric_limits<double>::quiet_NaN();
  odd["name"] = "a \"quoted\" \\ name";
  odd["count"] = 7;
  EXPECT_EQ(
      jsonText(odd),
      "{\n  \"nan\": null,\n  \"name\": \"a \\\"quoted\\\" \\\\ name\",\n  \"count\": 7\n}\n");
}

// One field per line at the top, each object of a list on a line of its
// own, in the order the fields were made.
TEST(JsonText, LayoutOfADocument) {
  // jsonDocument opens with program, version and command, ahead of any field added after it. The
  // expected version is a macro joined into the literal by string concatenation.
  Json document = jsonDocument(Command::Belt);
  document["conventions"] = Json::object();
  // Each object of a list sits on one line, with ", " between fields in their given order. An
  // empty object is written as {} and an empty list as [].
  document["results"] = Json::array({Json{{"mu", 0.5}, {"n1", 0}}, Json{{"mu", 2}, {"n1", 2}}});
  document["empty"] = Json::array();
  EXPECT_EQ(jsonText(document),
            "{\n"
            "  \"program\": \"fc-table\",\n"
            "  \"version\": \"" FCTABLE_EXPECTED_VERSION
            "\",\n"
            "  \"command\": \"belt\",\n"
            "  \"conventions\": {},\n"
            "  \"results\": [\n"
            "    {\"mu\": 0.5, \"n1\": 0},\n"
            "    {\"mu\": 2, \"n1\": 2}\n"
            "  ],\n"
            "  \"empty\": []\n"
            "}\n");
}

// The last cell is "0.9 ", and its space counts toward the right alignment, so "0.9" ends where
// "0.93" would end minus one. The line's trailing space is then dropped.
TEST(TextTable, ColumnsAlignedRightWithoutTrailingSpaces) {
  TextTable table;
  table.addRow({"mu", "coverage"});
  table.addRow({"0.5", "0.93"});
  table.addRow({"10", "0.9 "});
  EXPECT_EQ(table.text(), " mu  coverage\n0.5      0.93\n 10      0.9\n");
}

// Defaults give A with the grid reading and B on. The supremum reading drops background_step, and
// turning both off leaves only the two booleans. For intervals B is named as not applying and
// round_limits is absent. For regions nothing applies and the JSON is an empty object.
TEST(Conventions, EveryOutputNamesThoseItUsed) {
  Conventions off;
  off.nonIncreasing = false;
  off.roundLimits = false;
  Conventions supremum;
  supremum.reading = WindowReading::Supremum;
  const struct {
    Conventions conventions;
    ConventionScope scope;
    const char* line;
    const char* json;
  } cases[] = {
      {Conventions{}, ConventionScope::Averages,
       "conventions: A on (each upper limit the largest over b' in [b, b+1], b' grid step 0.002), "
       "B on (each upper limit rounded to 0.01 before averaging)",
       R"({"non_increasing": true, "window_reading": "grid", "background_step": 0.002, )"
       R"("round_limits": true})"},
      {supremum, ConventionScope::Averages,
       "conventions: A on (each upper limit the supremum over b' in [b, b+1]), "
       "B on (each upper limit rounded to 0.01 before averaging)",
       R"({"non_increasing": true, "window_reading": "supremum", "round_limits": true})"},
      {off, ConventionScope::Averages,
       "conventions: A off (upper limits as constructed at b), "
       "B off (upper limits not rounded before averaging)",
       R"({"non_increasing": false, "round_limits": false})"},
      {Conventions{}, ConventionScope::Intervals,
       "conventions: A on (each upper limit the largest over b' in [b, b+1], b' grid step 0.002), "
       "B does not apply to intervals",
       R"({"non_increasing": true, "window_reading": "grid", "background_step": 0.002})"},
      {off, ConventionScope::Regions,
       "conventions: none apply (the acceptance regions are the construction itself)", "{}"},
  };
  // Each case is checked twice from the same applied conventions: once as the text line and once
  // as the JSON object.
  for (const auto& c : cases) {
    EXPECT_EQ(conventionsLine(applyConventions(c.conventions, c.scope, true)), c.line);
    Json document = Json::object();
    document["conventions"] = conventionsJson(applyConventions(c.conventions, c.scope, true));
    EXPECT_EQ(jsonText(document), "{\n  \"conventions\": " + std::string(c.json) + "\n}\n");
  }
}

// Counts 0 and 12 at b = 3.5 and 90% CL. Count 0's accepted mu fall in two stretches with a gap
// between 0.7457 and 1.0319, while count 12 has a single stretch equal to its interval.
IntervalGrid gappedGrid() {
  IntervalGrid grid{{0, 12}, {3.5}, {0.9}, {}, applyConventions({}, ConventionScope::Intervals, true)};
  grid.intervals = {{{{0, 0.0, 1.0583, {{0.0, 0.7457}, {1.0319, 1.0583}}},
                      {12, 4.25, 17.5049, {{4.25, 17.5049}}}}}};
  return grid;
}

// At precision 2, 1.0583 prints as 1.06. Only the gapped interval gets the * and a footnote line
// listing its stretches.
TEST(IntervalReport, TextMarksAndListsTheGaps) {
  EXPECT_EQ(intervalReport(gappedGrid(), {OutputFormat::Text, 2}),
            "Confidence intervals [lower, upper] of mu for observed counts n\n" +
                conventionsLine(applyConventions({}, ConventionScope::Intervals, true)) +
                "\n\n"
                "90% CL\n"
                " n        b = 3.5\n"
                " 0  [0.00,  1.06]*\n"
                "12  [4.25, 17.50]\n"
                "\n"
                "* the accepted mu have gaps: the interval spans these stretches\n"
                "  b = 3.5, 90% CL, n = 0: [0.00, 0.75] [1.03, 1.06]\n");
  // At precision 3 the CSV repeats the interval on one line per stretch, numbering stretches from
  // 1, so the gapless n = 12 still gets a line with stretch 1.
  const std::string csv = intervalReport(gappedGrid(), {OutputFormat::Csv, 3});
  EXPECT_NE(csv.find("\nb,cl,n,lower,upper,stretch,from,to\n"
                     "3.5,0.9,0,0.000,1.058,1,0.000,0.746\n"
                     "3.5,0.9,0,0.000,1.058,2,1.032,1.058\n"
                     "3.5,0.9,12,4.250,17.505,1,4.250,17.505\n"),
            std::string::npos)
      << csv;
}

TEST(CoverageReport, SaysFromWhichSideTheLowestIsApproached) {
  CoverageResult result{3.0,
                        0.9,
                        {0.0, 1.0},
                        {0.91608, 0.94887},
                        0.0,
                        1.0,
                        {0.9, 0.151898, CoverageMinimum::Side::Below},
                        applyConventions({}, ConventionScope::Intervals, true)};
  const struct {
    CoverageMinimum::Side side;
    const char* text;
    const char* json;
  } cases[] = {
      {CoverageMinimum::Side::Below, "0.9000 just below mu = 0.1519 (its limit as mu rises to it)",
       "\"below\""},
      {CoverageMinimum::Side::Above, "0.9000 just above mu = 0.1519 (its limit as mu falls to it)",
       "\"above\""},
      {CoverageMinimum::Side::At, "0.9000 at mu = 0.1519\n", "null"},
  };
  for (const auto& c : cases) {
    result.minimum.side = c.side;
    const std::string text = coverageReport(result, {OutputFormat::Text, 4});
    EXPECT_NE(
        text.find(
            "mu  coverage\n 0    0.9161\n 1    0.9489\n\nlowest coverage for mu from 0 to 1: " +
            std::string(c.text)),
        std::string::npos)
        << text;
    const std::string json = coverageReport(result, {OutputFormat::Json, 4});
    EXPECT_NE(json.find("\"minimum\": {\"coverage\": 0.9, \"mu\": 0.151898, \"approached_from\": " +
                        std::string(c.json) + ", \"mu_from\": 0, \"mu_to\": 1}"),
              std::string::npos)
        << json;
  }
}

// Backgrounds 0 and 2.5 are the rows and levels 0.9 and 0.5 the columns. A single '#' line carries
// the version and conventions, then the table follows at precision 3, so 4.19837 becomes 4.198 and
// 2.44 becomes 2.440.
TEST(SensitivityReport, CsvHasOneCommentLineThenTheTable) {
  const SensitivityGrid grid{{0.0, 2.5}, {0.9, 0.5}, {{2.44, 0.7}, {4.19837, 1.5}},
                             applyConventions({}, ConventionScope::Averages, true)};
  const std::string csv = sensitivityReport(grid, {OutputFormat::Csv, 3});
  EXPECT_EQ(
      csv,
      "# fc-table " FCTABLE_EXPECTED_VERSION
      " sensitivity: average upper limit of mu at each background b (rows) and confidence level "
      "(columns); " +
          conventionsLine(applyConventions({}, ConventionScope::Averages, true)) +
          "\nb,0.9,0.5\n0,2.440,0.700\n2.5,4.198,1.500\n");
}

}  // namespace
}  // namespace fctable
