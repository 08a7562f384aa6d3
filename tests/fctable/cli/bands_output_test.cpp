// sensitivity --bands: the median and central bands beside each average, in
// every format, and their plot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "run_fc_table.h"
#include "table_files.h"

namespace fctable {
namespace {

using nlohmann::json;

// Runs sensitivity with --bands and checks the median and the 68.27% and 95% bands in text, JSON
// and CSV against fixed values at b = 0 and b = 3 for 90%. A second test writes an SVG plot, looks
// for each curve's legend, reads the y-axis range from the SVG and converts the file to PNG.
TEST(BandsOutput, TheAverageOfSensitivityWithItsBands) {
  // At b = 3, 90% the Poisson quantiles fall on the counts 0, 1, 3, 5 and 7,
  // whose limits are those of the paper's Table IV.
  const testing::ProgramRun text =
      testing::runFcTable({"sensitivity", "--b", "0,3", "--cl", "90%", "--bands"});
  // A failed run has no table to search, so the test stops here.
  ASSERT_EQ(text.exitStatus, 0) << text.err;
  // At b = 0 the median and both bands all equal the average, 2.44.
  EXPECT_NE(text.out.find("\n\nb   cl  average  median  68.27% from    to  95% from    to\n"
                          "0  90%     2.44    2.44         2.44  2.44      2.44  2.44\n"
                          "3  90%     4.42    4.42         1.88  6.99      1.08  9.53\n"),
            std::string::npos)
      << text.out;

  const testing::ProgramRun withBands =
      testing::runFcTable({"sensitivity", "--b", "0,3", "--cl", "90%", "--bands", "--format", "json"});
  const testing::ProgramRun plain =
      testing::runFcTable({"sensitivity", "--b", "0,3", "--cl", "90%", "--format", "json"});
  const json bands = json::parse(withBands.out)["results"];
  const json averages = json::parse(plain.out)["results"];
  ASSERT_EQ(bands.size(), 2U);
  // Asking for --bands must leave the average exactly as it is without it.
  EXPECT_EQ(bands[1]["average_upper_limit"], averages[1]["average_upper_limit"]);
  // These are exact double comparisons, so the JSON must hold the two-decimal values themselves.
  EXPECT_EQ(bands[1]["median_upper_limit"], 4.42);
  EXPECT_EQ(bands[1]["lower_68"], 1.88);
  EXPECT_EQ(bands[1]["upper_68"], 6.99);
  EXPECT_EQ(bands[1]["lower_95"], 1.08);
  EXPECT_EQ(bands[1]["upper_95"], 9.53);

  const testing::ProgramRun csv =
      testing::runFcTable({"sensitivity", "--b", "3", "--cl", "90%", "--bands", "--format", "csv"});
  // In CSV the level is written as the fraction 0.9, though it was given as 90%.
  EXPECT_NE(csv.out.find("\nb,cl,average_upper_limit,median_upper_limit,lower_68,upper_68,"
                         "lower_95,upper_95\n3,0.9,4.42,4.42,1.88,6.99,1.08,9.53\n"),
            std::string::npos)
      << csv.out;
}

TEST(BandsOutput, ThePlotShowsEachCurveAndSpansTheWideBand) {
  // The process id keeps concurrent runs from sharing one file.
  const std::string path =
      ::testing::TempDir() + "fctable-bands-" + std::to_string(::getpid()) + ".svg";
  const testing::ProgramRun run = testing::runFcTable(
      {"sensitivity", "--b", "0:10", "--cl", "90%,95%", "--bands", "--format", "json", "--plot", path});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string svg = testing::fileBytes(path);
  // Bands are looked for only at 90%; at 95% only the median and the average are checked.
  for (const char* legend : {">90% 95% band<", ">90% 68.27% band<", ">90% median<",
                             ">90% average<", ">95% median<", ">95% average<"}) {
    EXPECT_NE(svg.find(legend), std::string::npos) << legend;
  }
  // The y axis covers 0 and reaches the highest 97.5% quantile drawn.
  double highest = 0.0;
  const json document = json::parse(run.out);
  for (const json& row : document["results"]) {
    // The highest 95% upper bound over every background and both levels.
    highest = std::max(highest, row["upper_95"].get<double>());
  }
  const std::size_t at = svg.find("data-y-axis=\"");
  ASSERT_NE(at, std::string::npos);
  // 13 skips the text data-y-axis=" so the stream starts at the two axis bounds.
  std::istringstream axis(svg.substr(at + 13));
  double from = 0.0;
  double to = 0.0;
  axis >> from >> to;
  EXPECT_LE(from, 0.0);
  EXPECT_GE(to, highest);
  const std::string png = path + ".png";
  // The PNG conversion must exit with 0, which means the plot written can be read as SVG.
  EXPECT_EQ(std::system((std::string(RSVG_CONVERT) + " -o '" + png + "' '" + path + "'").c_str()), 0);
  std::filesystem::remove(path);
  std::filesystem::remove(png);
}

}  // namespace
}  // namespace fctable
