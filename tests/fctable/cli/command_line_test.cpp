// fc-table as a program: each command's main paths, what it writes where,
// its refusals and its exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "option_table.h"
#include "poisson_reference.h"
#include "run_fc_table.h"
#include "table_files.h"

namespace fctable {
namespace {

using nlohmann::json;
using testing::ProgramRun;
using testing::runFcTable;

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += arg + " ";
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run that must succeed, its standard error empty (no progress where
// standard error is no terminal).
std::string outputOf(const std::vector<std::string>& args) {
  const ProgramRun run = runFcTable(args);
  EXPECT_EQ(run.exitStatus, 0) << joined(args) << run.err;
  EXPECT_EQ(run.err, "") << joined(args);
  return run.out;
}

json jsonOf(const std::vector<std::string>& args) {
  std::vector<std::string> withFormat = args;
  withFormat.insert(withFormat.end(), {"--format", "json"});
  return json::parse(outputOf(withFormat));
}

std::string twoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A line that cannot run: exit 2, nothing on standard output, and one line
// on standard error that names the problem and says what to type instead.
TEST(CommandLine, MisuseExitsWithStatus2AndOneLineSayingWhatToType) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"table.dat"}, "unknown command 'table.dat'"},
      {{"interval", "belt"}, "give one command, not interval and belt"},
      {{"interval", "--n", "3", "--b", "1", "extra"}, "unexpected argument 'extra'"},
      // The words after "++" are not silently left unread.
      {{"interval", "--n", "3", "--b", "1", "++", "--cl", "0.99"}, "unexpected argument '++'"},
      // The first thing a physicist tries: the table refuses, and says how.
      {{"--backgrounds", "2.2", "--cl", "0.9"},
       "--cl is not an option of table (it is one of sensitivity, interval, belt and coverage); "
       "for any backgrounds, levels and formats type "
       "'fc-table sensitivity --backgrounds 2.2 --cl 0.9'"},
      {{"--backgrounds", "0:2:0.5"},
       "a calculator table needs exactly 20 backgrounds, not 5; for average upper limits at any "
       "backgrounds type 'fc-table sensitivity --backgrounds 0:2:0.5'"},
      {{"table", "--format", "csv"}, "type 'fc-table sensitivity --format csv --b 0:4:0.5,5:15'"},
      {{"--limits", "--n", "3", "--b", "1"},
       "--limits is now the command interval; type 'fc-table interval --n 3 --b 1'"},
      // Each missing option is named, in a line that would run.
      {{"interval", "--n", "3", "--cl", "0.9"},
       "interval needs --b; try 'fc-table interval --n 3 --cl 0.9 --b 3'"},
      {{"interval", "--cl", "90%"},
       "interval needs --n and --b; try 'fc-table interval --cl 90% --n 0:20 --b 3'"},
      {{"sensitivity"}, "sensitivity needs --b"},
      {{"belt", "--b", "3"}, "belt needs --cl; try 'fc-table belt --b 3 --cl 90%'"},
      {{"coverage", "--cl", "0.9"}, "coverage needs --b"},
      // Repeats are refused, not merged.
      {{"sensitivity", "--b", "1,1"}, "option --b gives 1 twice; give each value once"},
      {{"sensitivity", "--b", "0:2,2:4"}, "option --b gives 2 twice"},
      {{"interval", "--n", "0:5,3", "--b", "1"}, "option --n gives 3 twice"},
      {{"sensitivity", "--b", "1", "--cl", "90%,0.9"}, "option --cl gives 0.9 twice"},
      {{"interval", "--n", "1", "--n", "2", "--b", "1"}, "option --n is given 2 times"},
      {{"sensitivity", "--b", "1", "--cl", "150"}, "confidence level 1.5 (150%) is outside (0, 1)"},
      {{"sensitivity", "--b", "1", "--cl", "100"}, "confidence level 1 (100%) is outside (0, 1)"},
      {{"sensitivity", "--b", "1", "--cl", "0"}, "confidence level 0 is outside (0, 1)"},
      {{"sensitivity", "--b", "1", "--cl", "0.99999999995"}, "confidence level 0.99999999995"},
      {{"sensitivity", "--b", "1", "--format", "xml"},
       "unknown format 'xml'; give --format text, csv or json"},
      {{"sensitivity", "--b", "1:x:1"}, "option --b: '1:x:1' is not a number or range"},
      {{"sensitivity", "--b", "nan"}, "option --b: 'nan' is not a number or range"},
      {{"sensitivity", "--b", "-0.5"}, "background -0.5 is outside 0 to 1000000"},
      {{"sensitivity", "--b", "1e7"}, "background 1e+07 is outside 0 to 1000000"},
      // The value refused is shown as given, not rounded onto the bound.
      {{"sensitivity", "--b", "1000000.0001"},
       "background 1000000.0001 is outside 0 to 1000000"},
      {{"sensitivity", "--b", "1", "--n", "2"},
       "--n is not an option of sensitivity (it is one of interval)"},
      {{"sensitivity", "--b", "1", "--plot", "s.gif"}, "give a name ending in .svg, .pdf or .png"},
      {{"interval", "--n", "2.5", "--b", "1"}, "count 2.5 is not a whole number from 0 to 1000000"},
      {{"interval", "--n", "1", "--b", "inf"}, "option --b: 'inf' is not a number or range"},
      {{"interval", "--n", "1", "--b", "1", "--no-round"},
       "--no-round is not an option of interval"},
      {{"belt", "--b", "1,2", "--cl", "0.9"}, "belt takes one background, not 2"},
      {{"coverage", "--b", "1", "--cl", "0.9,0.95"}, "coverage takes one confidence level, not 2"},
      {{"belt", "--b", "1", "--cl", "0.9", "--mu", "-1"}, "signal mean -1 is outside 0 to 1000000"},
      {{"-j", "0"}, "option -j needs a whole number from 1 to 256, not '0'"},
      {{"--b-step", "0"}, "option --b-step needs a step from 0.0001 to 1"},
      {{"-o"}, "option -o needs a value"},
      {{"--plain=yes"}, "option --plain takes no value"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runFcTable(c.args);
    EXPECT_EQ(run.exitStatus, 2) << joined(c.args);
    EXPECT_EQ(run.out, "") << joined(c.args);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("fc-table: ", 0), 0U) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    const bool advises =
        run.err.find("try '") != std::string::npos || run.err.find("type '") != std::string::npos ||
        run.err.find("see '") != std::string::npos || run.err.find("give ") != std::string::npos ||
        run.err.find("run '") != std::string::npos;
    EXPECT_TRUE(advises) << run.err;
  }
}

// Each command's help lists every option the command takes, and the top
// help every command.
TEST(CommandLine, HelpDescribesEveryCommandAndOption) {
  const std::string top = outputOf({"--help"});
  EXPECT_EQ(top.rfind("Usage: fc-table [COMMAND]", 0), 0U) << top;
  for (const Command command : kCommands) {
    const std::string name(commandName(command));
    EXPECT_NE(top.find("\n  " + name + " "), std::string::npos) << name;
    const std::string help = outputOf({name, "--help"});
    EXPECT_EQ(help.rfind("Usage: fc-table ", 0), 0U) << help;
    EXPECT_NE(help.find("Exit status"), std::string::npos) << name;
    EXPECT_NE(help.find("Examples:\n  fc-table"), std::string::npos) << name;
    for (const OptionSpec& spec : optionTable()) {
      if ((spec.commands & commandBit(command)) == 0) continue;
      for (const std::string_view spelled : optionNames(spec)) {
        const std::string option(spelled);
        const bool listed = help.find(" " + option + " ") != std::string::npos ||
                            help.find(" " + option + ",") != std::string::npos ||
                            help.find(" " + option + "\n") != std::string::npos;
        EXPECT_TRUE(listed) << option << " in the help of " << name;
      }
    }
  }
  EXPECT_NE(top.find("--version"), std::string::npos);
  EXPECT_EQ(outputOf({"-j", "1", "--help"}), outputOf({"table", "--help"}));
}

TEST(CommandLine, VersionIsTheProjects) {
  EXPECT_EQ(outputOf({"--version"}), "fc-table " FCTABLE_EXPECTED_VERSION "\n");
  EXPECT_EQ(jsonOf({"belt", "--b", "1", "--cl", "0.9", "--mu", "1"})["version"],
            FCTABLE_EXPECTED_VERSION);
}

// The intervals of the paper's Table IV (b = 3, 90%), in the text table like
// the paper's, in JSON at full precision, and with other decimals.
TEST(Interval, ReproducesThePapersTableIV) {
  const std::string text = outputOf({"interval", "--n", "0:10", "--b", "3", "--cl", "90%"});
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_EQ(lines.size(), 16U) << text;
  EXPECT_EQ(lines[0], "Confidence intervals [lower, upper] of mu for observed counts n");
  EXPECT_EQ(lines[1],
            "conventions: A on (each upper limit the largest over b' in [b, b+1], b' grid step "
            "0.002), B does not apply to intervals");
  EXPECT_EQ(lines[3], "90% CL");
  EXPECT_EQ(lines[4], " n          b = 3");
  EXPECT_EQ(lines[5], " 0  [0.00,  1.08]");
  EXPECT_EQ(lines[9], " 4  [0.00,  5.60]");
  EXPECT_EQ(lines[11], " 6  [0.15,  8.47]");
  EXPECT_EQ(lines[15], "10  [2.63, 13.50]");

  const json document = jsonOf({"interval", "--n", "0,4,6,10", "--b", "3"});
  const struct {
    int n;
    const char* lower;
    const char* upper;
  } table4[] = {
      {0, "0.00", "1.08"}, {4, "0.00", "5.60"}, {6, "0.15", "8.47"}, {10, "2.63", "13.50"}};
  ASSERT_EQ(document["results"].size(), 4U);
  for (std::size_t k = 0; k < 4; ++k) {
    const json& interval = document["results"][k];
    EXPECT_EQ(interval["n"], table4[k].n);
    EXPECT_EQ(interval["b"], 3.0);
    EXPECT_EQ(interval["cl"], 0.9);
    EXPECT_EQ(twoDecimals(interval["lower"]), table4[k].lower);
    EXPECT_EQ(twoDecimals(interval["upper"]), table4[k].upper);
    EXPECT_EQ(interval["stretches"].size(), 1U);
  }
  // Full precision, not the two decimals of the text.
  EXPECT_NE(document["results"][3]["upper"].get<double>(), 13.5);
  EXPECT_EQ(document["conventions"],
            json::parse(R"({"non_increasing": true, "window_reading": "grid", "background_step": 0.002})"));

  EXPECT_NE(outputOf({"interval", "--n=10", "--b=3", "--cl=0.9", "--digits=3"})
                .find("10  [2.633, 13.500]"),
            std::string::npos);
  // Convention A off: the limit of n = 0 is that of b = 3 itself.
  EXPECT_NE(outputOf({"interval", "--n", "0", "--b", "3", "--cl", "90", "--no-monotone"})
                .find("0  [0.00, 0.95]"),
            std::string::npos);
}

// Convention A's two readings: at b = 2, 90%, n = 0 the largest limit on the
// b' grid of step 0.002 is 1.2651, the supremum over every b' 1.2652 (the
// first grid point comes just after the tooth starts).
TEST(Interval, MonotoneReadings) {
  const std::vector<std::string> args{"interval", "--n", "0", "--b", "2", "--cl", "90", "--digits",
                                      "4"};
  const std::string grid = outputOf(args);
  EXPECT_NE(grid.find("0  [0.0000, 1.2651]"), std::string::npos) << grid;
  std::vector<std::string> supArgs = args;
  supArgs.insert(supArgs.end(), {"--monotone", "sup"});
  const std::string sup = outputOf(supArgs);
  EXPECT_NE(sup.find("0  [0.0000, 1.2652]"), std::string::npos) << sup;
  EXPECT_NE(sup.find("A on (each upper limit the supremum over b' in [b, b+1])"),
            std::string::npos)
      << sup;
  EXPECT_EQ(jsonOf(supArgs)["conventions"],
            json::parse(R"({"non_increasing": true, "window_reading": "supremum"})"));
}

// Where the accepted mu of a count have gaps, every output says so and
// lists each stretch: b = 3.5 at 90%, n = 0 is accepted up to 0.75 and
// again from 1.03 to 1.06.
TEST(Interval, GapsAreReportedWithEveryStretch) {
  const std::vector<std::string> args{"interval", "--n",  "0,1", "--b",
                                      "3.5",      "--cl", "0.9", "--no-monotone"};
  const std::string text = outputOf(args);
  EXPECT_NE(text.find("\n0  [0.00, 1.06]*\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1  [0.00, 1.59]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("* the accepted mu have gaps: the interval spans these stretches\n"
                      "  b = 3.5, 90% CL, n = 0: [0.00, 0.75] [1.03, 1.06]\n"),
            std::string::npos)
      << text;

  std::vector<std::string> csvArgs = args;
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  const std::vector<std::string> csv = linesOf(outputOf(csvArgs));
  ASSERT_EQ(csv.size(), 5U);
  EXPECT_EQ(csv[0].rfind("# fc-table " FCTABLE_EXPECTED_VERSION " interval: ", 0), 0U) << csv[0];
  EXPECT_NE(csv[0].find("conventions: A off"), std::string::npos) << csv[0];
  EXPECT_EQ(csv[1], "b,cl,n,lower,upper,stretch,from,to");
  EXPECT_EQ(csv[2], "3.5,0.9,0,0.00,1.06,1,0.00,0.75");
  EXPECT_EQ(csv[3], "3.5,0.9,0,0.00,1.06,2,1.03,1.06");
  EXPECT_EQ(csv[4], "3.5,0.9,1,0.00,1.59,1,0.00,1.59");

  const json document = jsonOf(args);
  const json& stretches = document["results"][0]["stretches"];
  ASSERT_EQ(stretches.size(), 2U);
  EXPECT_EQ(twoDecimals(stretches[0][1]), "0.75");
  EXPECT_EQ(twoDecimals(stretches[1][0]), "1.03");
  EXPECT_EQ(stretches[1][1], document["results"][0]["upper"]);
  EXPECT_EQ(stretches[0][0], document["results"][0]["lower"]);
}

// A paper-style table: rows n, a column per background, a block per level.
TEST(Interval, ManyBackgroundsAndLevels) {
  const std::vector<std::string> lines =
      linesOf(outputOf({"interval", "--n", "0:2", "--b", "0,3", "--cl", "68.27%,0.9"}));
  ASSERT_EQ(lines.size(), 14U);
  EXPECT_EQ(lines[3], "68.27% CL");
  EXPECT_EQ(lines[4], "n         b = 0          b = 3");
  EXPECT_EQ(lines[9], "90% CL");
  EXPECT_EQ(lines[11], "0  [0.00, 2.44]   [0.00, 1.08]");  // Table IV: b = 0 and b = 3
  EXPECT_EQ(lines[13], "2  [0.53, 5.91]   [0.00, 3.04]");
  EXPECT_EQ(
      jsonOf({"interval", "--n", "0:2", "--b", "0,3", "--cl", "68.27%,0.9"})["results"].size(),
      12U);
}

TEST(Sensitivity, TextCsvAndJson) {
  const std::string text = outputOf({"sensitivity", "--b", "0,3", "--cl", "68.27,90%"});
  EXPECT_EQ(text,
            "Average upper limits of mu (sensitivities): known background b, no true signal\n"
            "conventions: A on (each upper limit the largest over b' in [b, b+1], b' grid step "
            "0.002), B on (each upper limit rounded to 0.01 before averaging)\n\n"
            "b  68.27%   90%\n"
            "0    1.29  2.44\n"
            "3    2.62  4.42\n");

  const std::vector<std::string> csv = linesOf(outputOf(
      {"sensitivity", "--b", "0,2", "--cl", "0.9", "--format", "csv", "--b-step", "0.02"}));
  ASSERT_EQ(csv.size(), 4U);
  EXPECT_EQ(csv[0].rfind("# fc-table " FCTABLE_EXPECTED_VERSION " sensitivity: ", 0), 0U);
  EXPECT_NE(csv[0].find("b' grid step 0.02)"), std::string::npos) << csv[0];
  EXPECT_EQ(csv[1], "b,0.9");
  EXPECT_EQ(csv[2], "0,2.44");
  EXPECT_EQ(csv[3], "2,3.94");

  const json document = jsonOf({"sensitivity", "--b", "0", "--cl", "0.6827"});
  EXPECT_EQ(document["command"], "sensitivity");
  EXPECT_EQ(document["conventions"]["round_limits"], true);
  ASSERT_EQ(document["results"].size(), 1U);
  EXPECT_EQ(document["results"][0],
            json::parse(R"({"b": 0, "cl": 0.6827, "average_upper_limit": 1.29})"));

  // Without convention B the average is not rounded: full precision.
  const json plain = jsonOf({"sensitivity", "--b", "2", "--cl", "0.9", "--plain", "--digits", "5"});
  const double value = plain["results"][0]["average_upper_limit"];
  EXPECT_NE(value, std::round(value * 100.0) / 100.0);
  EXPECT_EQ(plain["conventions"],
            json::parse(R"({"non_increasing": false, "round_limits": false})"));
}

// The belt at b = 3, 90% (the paper's Figure 7) at mu = 0.5, 2 and 5
// against the regions worked out by brute force.
TEST(Belt, RegionsOfThePapersFigure7) {
  const json document = jsonOf({"belt", "--b", "3", "--cl", "90%", "--mu", "0.5,2,5"});
  EXPECT_EQ(document["conventions"], json::object());
  EXPECT_EQ(document["b"], 3.0);
  EXPECT_EQ(document["cl"], 0.9);
  ASSERT_EQ(document["results"].size(), 3U);
  for (const json& region : document["results"]) {
    double probability = 0.0;
    const std::vector<int> counts = testing::bruteForceRegion(region["mu"], 3.0, 0.9, &probability);
    EXPECT_EQ(region["n1"], counts.front()) << region;
    EXPECT_EQ(region["n2"], counts.back()) << region;
    // Reported at its stated accuracy.
    EXPECT_NEAR(region["probability"].get<double>(), probability, 1e-11);
  }
  const std::vector<std::string> text =
      linesOf(outputOf({"belt", "--b", "3", "--cl", "0.9", "--mu", "0.5,2,5"}));
  ASSERT_EQ(text.size(), 7U);
  EXPECT_EQ(text[0],
            "Acceptance regions [n1, n2] of the 90% CL belt, b = 3 (probabilities to 1e-11)");
  EXPECT_EQ(text[1],
            "conventions: none apply (the acceptance regions are the construction itself)");
  EXPECT_EQ(text[3], " mu  n1  n2  P(n1..n2)");
  // mu = 2: counts 2 .. 9, probability P(2..9 | 5).
  double p = 0.0;
  for (int n = 2; n <= 9; ++n) p += testing::poisson(n, 5.0);
  char row[64];
  std::snprintf(row, sizeof row, "  2   2   9     %.4f", p);
  EXPECT_EQ(text[5], row);
  const std::vector<std::string> csv =
      linesOf(outputOf({"belt", "--b", "3", "--cl", "0.9", "--mu", "2", "--format", "csv"}));
  ASSERT_EQ(csv.size(), 3U);
  EXPECT_EQ(csv[1], "mu,n1,n2,probability");
  EXPECT_EQ(csv[2].rfind("2,2,9,0.", 0), 0U) << csv[2];
}

TEST(Coverage, ExactValuesAndTheLowest) {
  const json document = jsonOf({"coverage", "--b", "3", "--cl", "90%", "--mu", "0,2.5,5"});
  ASSERT_EQ(document["results"].size(), 3U);
  // At mu = 0 the intervals holding 0 are those of the region 0..5.
  double region = 0.0;
  for (int n = 0; n <= 5; ++n) region += testing::poisson(n, 3.0);
  EXPECT_NEAR(document["results"][0]["coverage"].get<double>(), region, 1e-11);
  for (const json& point : document["results"])
    EXPECT_GE(point["coverage"].get<double>(), 0.9 - 1e-9);
  const json& lowest = document["minimum"];
  EXPECT_GE(lowest["coverage"].get<double>(), 0.9 - 1e-9);
  EXPECT_LE(lowest["coverage"].get<double>(), region);
  EXPECT_GE(lowest["mu"].get<double>(), 0.0);
  EXPECT_LE(lowest["mu"].get<double>(), 5.0);
  EXPECT_EQ(lowest["mu_from"], 0.0);
  EXPECT_EQ(lowest["mu_to"], 5.0);

  const std::string text = outputOf({"coverage", "--b", "3", "--cl", "90%", "--mu", "0,2.5,5"});
  EXPECT_NE(text.find("lowest coverage for mu from 0 to 5: 0.9000 just below mu = 0.1519"),
            std::string::npos)
      << text;
  const std::vector<std::string> csv =
      linesOf(outputOf({"coverage", "--b", "3", "--cl", "90%", "--mu", "0,2.5,5", "--format", "csv",
                        "--digits", "6"}));
  ASSERT_EQ(csv.size(), 5U);
  EXPECT_NE(csv[0].find("lowest over mu from 0 to 5: 0.900000 just below mu = 0.151898"),
            std::string::npos)
      << csv[0];
  EXPECT_EQ(csv[1], "mu,coverage");
  char row[64];
  std::snprintf(row, sizeof row, "0,%.6f", region);
  EXPECT_EQ(csv[2], row);
}

// Every probability reported is rounded to its stated accuracy, so that a
// coverage that reaches the level exactly is not read below it (b = 3 at
// 90% was reported as 0.8999999999999999): a script may test >= cl.
TEST(Coverage, ProbabilitiesAreReportedAtTheirStatedAccuracy) {
  struct Case {
    const char* b;
    const char* cl;
    double level;
  };
  for (const Case& c : {Case{"3", "90%", 0.9}, Case{"0.5", "95%", 0.95},
                        Case{"10", "68.27%", 0.6827}, Case{"1", "99%", 0.99}}) {
    const json document = jsonOf({"coverage", "--b", c.b, "--cl", c.cl});
    EXPECT_EQ(document["probability_accuracy"].get<double>(), 1e-11);
    EXPECT_GE(document["minimum"]["coverage"].get<double>(), c.level) << c.b << " " << c.cl;
    for (const json& point : document["results"]) {
      const double steps = point["coverage"].get<double>() * 1e11;
      EXPECT_NEAR(steps, std::round(steps), 1e-3) << c.b << " " << c.cl << " " << point;
    }
  }
  // A belt's probabilities: sums of Poisson terms, or with an uncertainty
  // of averaged likelihoods.
  EXPECT_EQ(jsonOf({"belt", "--b", "3", "--cl", "90%", "--mu", "1"})["probability_accuracy"]
                .get<double>(),
            1e-11);
  EXPECT_EQ(jsonOf({"belt", "--b", "3", "--cl", "90%", "--mu", "1", "--background-uncertainty",
                    "0.1"})["probability_accuracy"]
                .get<double>(),
            1e-10);
  EXPECT_NE(outputOf({"coverage", "--b", "3", "--cl", "90%", "--mu", "1"})
                .find("holds the true mu (exact, to 1e-11)"),
            std::string::npos);
}

// The calculator's interpolation against computed values, for the shipped
// table computed and for a table file given: the same table, the same
// numbers. The difference at b = 2.2 is the calculator's answer there
// (4.049820 at 90%) less the sensitivity fc-table computes.
TEST(Accuracy, ShippedOrGivenTable) {
  const std::string shipped = FCTABLE_DATA_DIR "/fc_tab12.dat";
  const json given = jsonOf({"accuracy", "--table", shipped, "--b", "2.2,20"});
  const json computed = jsonOf({"accuracy", "--b", "2.2,20"});
  EXPECT_EQ(given["table"], shipped);
  EXPECT_EQ(given["results"], computed["results"]);
  ASSERT_EQ(given["results"].size(), 8U);
  const double sensitivity =
      jsonOf({"sensitivity", "--b", "2.2", "--cl", "90"})["results"][0]["average_upper_limit"];
  const json& at90 = given["results"][1];
  EXPECT_EQ(at90["cl"], 0.9);
  EXPECT_EQ(at90["absolute_at_b"], 2.2);
  EXPECT_NEAR(at90["absolute"].get<double>(), 4.049820 - sensitivity, 1e-6);
  EXPECT_EQ(given["results"][5]["absolute_at_b"], 20.0);

  const std::string text = outputOf({"accuracy", "--b", "2.2,20"});
  EXPECT_EQ(text.rfind("Table interpolated: the shipped fc_tab12.dat (computed)\ncomputed values: "
                       "conventions: A on",
                       0),
            0U)
      << text;
  EXPECT_NE(text.find("Calculator interpolation minus computed average upper limit"),
            std::string::npos);

  const std::string bad = ::testing::TempDir() + "fctable-bad-table-" + std::to_string(::getpid());
  std::ofstream(bad) << "not a table\n";
  const ProgramRun refused = runFcTable({"accuracy", "--table", bad});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.err.find("fc-table: " + bad + " is not a calculator table"), std::string::npos)
      << refused.err;
  std::remove(bad.c_str());
  const ProgramRun missing = runFcTable({"accuracy", "--table", "/nonexistent/table.dat"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.err.find("cannot read /nonexistent/table.dat"), std::string::npos)
      << missing.err;
}

// A write that fails is reported with exit status 1; nothing is lost in
// silence.
TEST(OutputFiles, WriteThatFailsExitsWithStatus1) {
  const ProgramRun full = runFcTable({"--help"}, "/dev/full");
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_NE(full.err.find("fc-table: cannot write standard output"), std::string::npos) << full.err;

  const ProgramRun missing = runFcTable({"-o", "/nonexistent-dir/table.dat"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.err.find("cannot open /nonexistent-dir/table.dat"), std::string::npos)
      << missing.err;

  const ProgramRun toFull = runFcTable({"interval", "--n", "0", "--b", "0", "-o", "/dev/full"});
  EXPECT_EQ(toFull.exitStatus, 1);
  EXPECT_NE(toFull.err.find("cannot write /dev/full"), std::string::npos) << toFull.err;
}

std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The result replaces what the file held, longer as that was; a line that
// is refused, and a run whose write fails half-way (the file size limit
// reached), leave the file as it was and no temporary file beside it.
TEST(OutputFiles, FileIsReplacedOnlyByACompleteResult) {
  const std::string directory =
      ::testing::TempDir() + "fctable-output-" + std::to_string(::getpid());
  std::filesystem::create_directory(directory);
  const std::string path = directory + "/limits.txt";
  const std::string old = "an older and much longer content than the result\n";
  std::ofstream(path) << old;

  const ProgramRun refused = runFcTable({"interval", "--n", "2", "-o", path});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_EQ(testing::fileBytes(path), old);

  // The intervals of 0..400 are about 9 kB; the file size limit stops them
  // at 4 kB, as a full disk would.
  testsupport::ChildSetup limited;
  limited.limits = {{RLIMIT_FSIZE, 4096, testsupport::LimitFrom::Start}};
  const testsupport::ChildOutcome cut = testsupport::runProgram(
      FCTABLE_BINARY, {"interval", "--n", "0:400", "--b", "1", "--plain", "-o", path}, limited);
  EXPECT_TRUE(cut.exited);
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("fc-table: cannot write " + path + ": File too large"), std::string::npos)
      << cut.err;
  EXPECT_EQ(testing::fileBytes(path), old);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"limits.txt"});

  ::chmod(path.c_str(), 0640);
  const ProgramRun run =
      runFcTable({"interval", "--n", "2", "--b", "0", "--cl", "0.9", "-o", path});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(testing::fileBytes(path).find("2  [0.53, 5.91]\n"), std::string::npos);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"limits.txt"});
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640U);  // the permissions it had

  // The plot and the result, each in its own file.
  const std::string plot = directory + "/belt.svg";
  const ProgramRun both =
      runFcTable({"belt", "--b", "3", "--cl", "90", "--mu", "1", "--plot", plot, "-o", path});
  EXPECT_EQ(both.exitStatus, 0) << both.err;
  EXPECT_EQ(testing::fileBytes(plot).rfind("<svg ", 0), 0U);
  EXPECT_NE(testing::fileBytes(path).find("CL belt, b = 3"), std::string::npos);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace fctable
