// The options of systematic uncertainties: what they take, what they
// refuse, and how every output names the model.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "options.h"
#include "run_fc_table.h"

namespace fctable {
namespace {

using testing::ProgramRun;
using testing::runFcTable;

Options parse(const std::vector<const char*>& args) { return parseOptions(args); }

TEST(UncertaintyOptions, WidthsAsFractionsOrPercentagesShapesAndOrderings) {
  const struct {
    std::vector<const char*> args;
    Uncertainties expected;
  } cases[] = {
      {{"interval", "--n", "0", "--b", "3"}, {}},
      {{"interval", "--n", "0", "--b", "3", "--efficiency-uncertainty", "20%"},
       {1.0, 0.2, 0.0, UncertaintyShape::Gauss, Ordering::Hill}},
      {{"belt", "--b", "3", "--cl", "90", "--background-uncertainty", "0.35"},
       {1.0, 0.0, 0.35, UncertaintyShape::Gauss, Ordering::Hill}},
      {{"coverage", "--b", "3", "--cl", "90", "--background-uncertainty", "100%",
        "--uncertainty-shape", "lognormal", "--ordering", "conrad"},
       {1.0, 0.0, 1.0, UncertaintyShape::LogNormal, Ordering::Conrad}},
      {{"sensitivity", "--b", "3", "--efficiency", "0.8", "--efficiency-uncertainty", "0"},
       {0.8, 0.0, 0.0, UncertaintyShape::Gauss, Ordering::Hill}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.args).uncertainties, c.expected) << c.args.back();
  }
}

// Each refusal is one line with what to type instead, and exit status 2.
TEST(UncertaintyOptions, RefusesWidthsAndModelsThatDoNotExist) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"interval", "--n", "0", "--b", "3", "--efficiency-uncertainty", "1.5"},
       "fc-table: option --efficiency-uncertainty needs a relative uncertainty from 0 to 1 or 0% "
       "to 100%, not '1.5'; give e.g. --efficiency-uncertainty 0.2 or --efficiency-uncertainty "
       "20%\n"},
      {{"interval", "--n", "0", "--b", "3", "--background-uncertainty", "-0.1"},
       "fc-table: option --background-uncertainty needs a relative uncertainty from 0 to 1 or 0% "
       "to 100%, not '-0.1'; give e.g. --background-uncertainty 0.2 or --background-uncertainty "
       "20%\n"},
      {{"interval", "--n", "0", "--b", "3", "--background-uncertainty", "150%"},
       "fc-table: option --background-uncertainty needs a relative uncertainty from 0 to 1 or 0% "
       "to 100%, not '150%'; give e.g. --background-uncertainty 0.2 or --background-uncertainty "
       "20%\n"},
      {{"interval", "--n", "0", "--b", "3", "--efficiency", "0"},
       "fc-table: option --efficiency needs a nominal efficiency above 0 and up to 1000, not '0'; "
       "give e.g. --efficiency 0.8\n"},
      {{"interval", "--n", "0", "--b", "3", "--uncertainty-shape", "lognormal"},
       "fc-table: a log-normal uncertainty needs a width above 0 (one of width 0 is not "
       "defined); give e.g. --background-uncertainty 20%\n"},
      {{"interval", "--n", "0", "--b", "3", "--uncertainty-shape", "cauchy"},
       "fc-table: unknown shape 'cauchy'; give --uncertainty-shape gauss or lognormal\n"},
      {{"interval", "--n", "0", "--b", "3", "--ordering", "fc"},
       "fc-table: unknown ordering 'fc'; give --ordering hill or conrad\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runFcTable(c.args);
    EXPECT_EQ(run.exitStatus, 2) << c.args.back();
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  const ProgramRun table = runFcTable({"table", "--efficiency-uncertainty", "0.2"});
  EXPECT_EQ(table.exitStatus, 2);
  EXPECT_NE(table.err.find("--efficiency-uncertainty is not an option of table"),
            std::string::npos)
      << table.err;
}

// Text names the model, the ordering and that convention A is off; JSON
// carries the model and non_increasing false; without uncertainties the
// output is as it was.
TEST(UncertaintyOutput, NamesTheModelTheOrderingAndTheConventions) {
  const ProgramRun text = runFcTable({"interval", "--n", "0:2", "--b", "3",
                                      "--efficiency-uncertainty", "20%",
                                      "--background-uncertainty", "0.1", "--ordering", "conrad"});
  ASSERT_EQ(text.exitStatus, 0) << text.err;
  EXPECT_NE(text.out.find("model: efficiency 1 +- 20%, background b +- 10% (gauss, truncated at "
                          "0), ordering conrad; conventions: A off (it belongs to a known "
                          "background), B does not apply to intervals\n"),
            std::string::npos)
      << text.out;

  const ProgramRun json = runFcTable({"sensitivity", "--b", "3", "--cl", "90", "--format", "json",
                                      "--background-uncertainty", "20%"});
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["model"]["background_uncertainty"], 0.2);
  EXPECT_EQ(document["model"]["ordering"], "hill");
  EXPECT_EQ(document["model"]["shape"], "gauss");
  EXPECT_EQ(document["conventions"]["non_increasing"], false);
  EXPECT_EQ(document["conventions"]["round_limits"], true);

  const ProgramRun plain = runFcTable({"interval", "--n", "0", "--b", "3", "--format", "json"});
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("model"));
}

// Far below a large uncertain background a count's probability is below
// what the quadrature resolves; it ranks last, is never accepted, and the
// run says so in one line with exit status 1 rather than print a limit
// drawn from rounding.
TEST(UncertaintyOutput, ACountNeverAcceptedIsReportedNotGuessed) {
  const ProgramRun run =
      runFcTable({"interval", "--n", "0", "--b", "1000", "--background-uncertainty", "10%"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "fc-table: count 0 is never accepted: its probability stays below 1e-14, which ranks "
            "it last, or under the level's share\n");
}

// A region with a hole is written with the counts it leaves out.
TEST(UncertaintyOutput, BeltWritesTheHoles) {
  const ProgramRun csv = runFcTable({"belt", "--b", "6", "--cl", "90", "--mu", "3,3.3",
                                     "--background-uncertainty", "40%", "--format", "csv"});
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  EXPECT_NE(csv.out.find("\nmu,n1,n2,probability,missing\n3,0,14,0.9143,\n3.3,0,15,0.9206,2\n"),
            std::string::npos)
      << csv.out;
}

}  // namespace
}  // namespace fctable
