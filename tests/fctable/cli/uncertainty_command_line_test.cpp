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
      // The known background reaches 10^6; an uncertain one, whose walks can
      // take minutes beyond, is refused before any work.
      {{"sensitivity", "--b", "1000,100000", "--background-uncertainty", "0.1"},
       "fc-table: with an uncertainty the background is at most 1000 (100000 given); without "
       "one it reaches 1000000\n"},
      {{"interval", "--n", "0", "--b", "1000.5", "--efficiency-uncertainty", "0.1"},
       "fc-table: with an uncertainty the background is at most 1000 (1000.5 given); without "
       "one it reaches 1000000\n"},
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

// Text names the model, the ordering and the conventions applied (A
// applies with uncertainties too); JSON carries the model and the
// conventions; without uncertainties the output is as it was.
TEST(UncertaintyOutput, NamesTheModelTheOrderingAndTheConventions) {
  const ProgramRun text = runFcTable({"interval", "--n", "0", "--b", "0.5",
                                      "--efficiency-uncertainty", "20%",
                                      "--background-uncertainty", "0.1", "--ordering", "conrad"});
  ASSERT_EQ(text.exitStatus, 0) << text.err;
  EXPECT_NE(text.out.find("model: efficiency 1 +- 20%, background b +- 10% (gauss, truncated at "
                          "0), ordering conrad; conventions: A on (each upper limit the largest "
                          "over b' in [b, b+1], b' grid step 0.002), B does not apply to "
                          "intervals\n"),
            std::string::npos)
      << text.out;

  const ProgramRun json = runFcTable({"sensitivity", "--b", "0.5", "--cl", "90", "--format", "json",
                                      "--background-uncertainty", "20%"});
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["model"]["background_uncertainty"], 0.2);
  EXPECT_EQ(document["model"]["ordering"], "hill");
  EXPECT_EQ(document["model"]["shape"], "gauss");
  EXPECT_EQ(document["conventions"]["non_increasing"], true);
  EXPECT_EQ(document["conventions"]["round_limits"], true);

  const ProgramRun plain = runFcTable({"interval", "--n", "0", "--b", "3", "--format", "json"});
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("model"));
}

// Far below a large uncertain background a count's probability is below
// what the quadrature resolves; it ranks last and is never accepted: its
// confidence set is empty, a row of its own, rather than a limit drawn from
// rounding.
TEST(UncertaintyOutput, ACountNeverAcceptedHasAnEmptySet) {
  const ProgramRun run = runFcTable(
      {"interval", "--n", "0", "--b", "1000", "--background-uncertainty", "10%", "--format", "csv"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("\n1000,0.9,0,,,,,\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n# no mu accepts n = 0 at b = 1000 and level 90%: its confidence set "
                         "is empty\n"),
            std::string::npos)
      << run.out;
}

// At a very low level some counts are accepted by no mu, under every
// convention: each such count is a row "none" with a note naming n, b and
// the level, null ends in JSON, and the other rows are kept. An average
// upper limit needs every count's limit: it is refused, naming the count.
TEST(EmptyConfidenceSets, AreRowsOfTheirOwn) {
  for (const std::vector<std::string>& conventions :
       {std::vector<std::string>{}, {"--no-monotone"}, {"--monotone", "sup"}}) {
    std::vector<std::string> args = {"interval", "--n", "0:2", "--b", "3", "--cl", "1e-9"};
    args.insert(args.end(), conventions.begin(), conventions.end());
    const ProgramRun text = runFcTable(args);
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_NE(text.out.find("\n1          none\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nnone: no mu accepts n = 1 at b = 3 and level 1e-07%: its "
                            "confidence set is empty\n"),
              std::string::npos)
        << text.out;
    args.insert(args.end(), {"--format", "json"});
    const ProgramRun json = runFcTable(args);
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_TRUE(document["results"][1]["lower"].is_null());
    EXPECT_TRUE(document["results"][1]["upper"].is_null());
    EXPECT_TRUE(document["results"][1]["stretches"].empty());
    EXPECT_EQ(document["results"][2]["n"], 2);
    EXPECT_EQ(document["notes"].size(), 1U);
  }
  const ProgramRun average = runFcTable({"sensitivity", "--b", "3", "--cl", "1e-9"});
  EXPECT_EQ(average.exitStatus, 1);
  EXPECT_EQ(average.err,
            "fc-table: count 1 is accepted by no mu at b = 3 and level 1e-09, so the average "
            "upper limit is not defined there\n");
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
