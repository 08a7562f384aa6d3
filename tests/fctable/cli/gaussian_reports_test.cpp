// The Gaussian measurement's results as fc-table writes them: text, CSV and
// JSON, each naming the model and saying that no convention applies; the
// numbers those of the library.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fcsens/gaussian.h"
#include "run_fc_table.h"

namespace fctable {
namespace {

using nlohmann::json;
using testing::ProgramRun;
using testing::runFcTable;

constexpr const char* kModelLine =
    "model: Gaussian measurement, sigma 1, mu in [0, inf); conventions: none apply (A and B "
    "belong to the Poisson count)";

std::string outputOf(const std::vector<std::string>& args) {
  const ProgramRun run = runFcTable(args);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

json jsonOf(std::vector<std::string> args) {
  args.insert(args.end(), {"--format", "json"});
  return json::parse(outputOf(args));
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the paper's Table X at 90% that the README shows.
TEST(GaussianReports, IntervalsAsText) {
  EXPECT_EQ(outputOf({"interval", "--x", "-2,0,1,3", "--cl", "90"}),
            "Confidence intervals [lower, upper] of mu for measured x\n" +
                std::string(kModelLine) +
                "\n\n"
                " x   cl  lower  upper\n"
                "-2  90%   0.00   0.40\n"
                " 0  90%   0.00   1.64\n"
                " 1  90%   0.00   2.64\n"
                " 3  90%   1.37   4.64\n");
  EXPECT_EQ(outputOf({"interval", "--x", "0.5", "--range", "0:1", "--sigma", "0.25", "--cl",
                      "68.27", "--digits", "4"}),
            "Confidence intervals [lower, upper] of mu for measured x\n"
            "model: Gaussian measurement, sigma 0.25, mu in [0, 1]; conventions: none apply (A "
            "and B belong to the Poisson count)\n\n"
            "  x      cl   lower   upper\n"
            "0.5  68.27%  0.2500  0.7500\n");
}

// A row per level and x, at full precision in JSON, with the model and no
// conventions; in CSV a header and a comment line naming the model.
TEST(GaussianReports, IntervalsAsCsvAndJson) {
  const std::vector<std::string> args = {"interval", "--x", "-1,2.5", "--cl", "68.27,95",
                                         "--sigma", "2"};
  const json document = jsonOf(args);
  EXPECT_EQ(document["command"], "interval");
  EXPECT_EQ(document["conventions"], json::object());
  EXPECT_EQ(document["model"],
            json::parse(R"({"measurement": "gaussian", "sigma": 2, "mu_low": 0, "mu_high": null})"));
  ASSERT_EQ(document["results"].size(), 4U);
  const GaussianMeasurement measurement{2.0, 0.0, std::numeric_limits<double>::infinity()};
  std::size_t row = 0;
  for (const double cl : {0.6827, 0.95}) {
    for (const double x : {-1.0, 2.5}) {
      const json& result = document["results"][row++];
      const GaussianInterval interval = computeGaussianInterval(measurement, x, cl);
      EXPECT_EQ(result["x"], x);
      EXPECT_EQ(result["cl"], cl);
      EXPECT_EQ(result["lower"].get<double>(), interval.lower);
      EXPECT_EQ(result["upper"].get<double>(), interval.upper);
    }
  }
  std::vector<std::string> csv = args;
  csv.insert(csv.end(), {"--format", "csv"});
  const std::vector<std::string> lines = linesOf(outputOf(csv));
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0],
            "# fc-table " FCTABLE_EXPECTED_VERSION
            " interval: interval [lower, upper] of mu for measured x at level cl; model: "
            "Gaussian measurement, sigma 2, mu in [0, inf); conventions: none apply (A and B "
            "belong to the Poisson count)");
  EXPECT_EQ(lines[1], "x,cl,lower,upper");
  const GaussianInterval first = computeGaussianInterval(measurement, -1.0, 0.6827);
  char firstRow[64];
  std::snprintf(firstRow, sizeof firstRow, "-1,0.6827,%.2f,%.2f", first.lower, first.upper);
  EXPECT_EQ(lines[2], firstRow);
}

// Below 50% an x under every region has an empty set: none in text, empty
// in CSV, null in JSON, with a note naming it.
TEST(GaussianReports, EmptySetIsARow) {
  const std::vector<std::string> args = {"interval", "--x", "-3,1", "--cl", "30"};
  const std::string note = "no mu accepts x = -3 at level 30%: its confidence set is empty";
  const std::string text = outputOf(args);
  EXPECT_NE(text.find("-3  30%   none   none\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nnone: " + note + "\n"), std::string::npos) << text;
  std::vector<std::string> csv = args;
  csv.insert(csv.end(), {"--format", "csv"});
  const std::vector<std::string> lines = linesOf(outputOf(csv));
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[2], "-3,0.3,,");
  EXPECT_EQ(lines[4], "# " + note);
  const json document = jsonOf(args);
  EXPECT_TRUE(document["results"][0]["lower"].is_null());
  EXPECT_TRUE(document["results"][0]["upper"].is_null());
  EXPECT_EQ(document["notes"], json::array({note}));
}

// The belt: each region's ends and probability; the region of mu = 0 reaches
// -inf (null in JSON).
TEST(GaussianReports, BeltRegions) {
  EXPECT_EQ(outputOf({"belt", "--gaussian", "--cl", "90", "--mu", "0,1,3"}),
            "Acceptance regions [x1, x2] of the 90% CL belt of a Gaussian measurement x "
            "(probabilities to 1e-9)\n" +
                std::string(kModelLine) +
                "\n\n"
                "mu       x1      x2  P(x1..x2)\n"
                " 0     -inf  1.2816     0.9000\n"
                " 1  -0.7313  2.5692     0.9000\n"
                " 3   1.3551  4.6449     0.9000\n");
  const json document = jsonOf({"belt", "--gaussian", "--cl", "0.9", "--mu", "0,1", "--range",
                                "0:1"});
  EXPECT_EQ(document["cl"], 0.9);
  EXPECT_EQ(document["model"]["mu_high"], 1.0);
  EXPECT_TRUE(document["results"][0]["x1"].is_null());
  EXPECT_TRUE(document["results"][1]["x2"].is_null());
  const GaussianRegion region =
      computeGaussianBelt({1.0, 0.0, 1.0}, 0.9, {0.0}).regions[0];
  EXPECT_EQ(document["results"][0]["x2"].get<double>(), region.x2);
  const std::vector<std::string> csv = linesOf(
      outputOf({"belt", "--gaussian", "--cl", "90", "--mu", "0", "--format", "csv"}));
  ASSERT_EQ(csv.size(), 3U);
  EXPECT_EQ(csv[1], "mu,x1,x2,probability");
  EXPECT_EQ(csv[2], "0,-inf,1.2816,0.9000");
}

// The coverage at each mu, and the lowest of them.
TEST(GaussianReports, CoverageAtEachMu) {
  const std::string text =
      outputOf({"coverage", "--gaussian", "--cl", "90", "--mu", "0:1:0.5", "--range", "0:1"});
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_EQ(lines.size(), 9U) << text;
  EXPECT_EQ(lines[1],
            "model: Gaussian measurement, sigma 1, mu in [0, 1]; conventions: none apply (A and B "
            "belong to the Poisson count)");
  EXPECT_EQ(lines[3], " mu  coverage");
  EXPECT_EQ(lines[4], "  0    0.9000");
  EXPECT_EQ(lines[8].substr(0, 43), "lowest coverage over the mu given: 0.9000 a");
  const json document = jsonOf({"coverage", "--gaussian", "--cl", "95", "--mu", "0,2,7"});
  ASSERT_EQ(document["results"].size(), 3U);
  // Each coverage is stated to 1e-9 and rounded to it: the level itself,
  // never a few ulps below it.
  EXPECT_EQ(document["probability_accuracy"].get<double>(), 1e-9);
  for (const json& result : document["results"]) {
    EXPECT_EQ(result["coverage"].get<double>(), 0.95) << result;
  }
  EXPECT_EQ(document["minimum"]["coverage"].get<double>(), 0.95);
  EXPECT_EQ(jsonOf({"belt", "--gaussian", "--cl", "95", "--mu", "0,2"})["probability_accuracy"]
                .get<double>(),
            1e-9);
}

}  // namespace
}  // namespace fctable
