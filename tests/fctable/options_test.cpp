// The command line: number lists, options, and the lines that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculator_layout.h"
#include "number_list.h"
#include "options.h"

namespace fctable {
namespace {

Options parse(const std::vector<const char*>& args) { return parseOptions(args); }

TEST(NumberList, ValuesAndRanges) {
  const struct {
    const char* text;
    std::vector<double> values;
  } cases[] = {
      {"0,1,2.5", {0.0, 1.0, 2.5}},
      {"0:2:0.5", {0.0, 0.5, 1.0, 1.5, 2.0}},
      {"0:1:0.3", {0.0, 0.3, 0.6, 0.8999999999999999}},
      {"0:0.3:0.1", {0.0, 0.1, 0.2, 0.30000000000000004}},  // the end is on the grid
      {"0:4:0.5,5:7:1", {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0}},
      {"3:3:1", {3.0}},
      {"1e1,.5", {10.0, 0.5}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumberList(c.text), c.values) << c.text;
}

TEST(NumberList, RefusesMalformedItems) {
  for (const char* text : {"", "1,", ",1", "a", "1:2", "1:2:3:4", "2:1:0.5", "0:1:0", "0:1:-1",
                           "1.5x", "inf", "nan", "0:1e9:1e-9", " 1"}) {
    EXPECT_THROW(parseNumberList(text), std::invalid_argument) << "'" << text << "'";
  }
}

TEST(Options, DefaultsAreTheCalculatorTable) {
  const Options options = parse({});
  EXPECT_FALSE(options.help);
  EXPECT_FALSE(options.limits);
  EXPECT_FALSE(options.accuracy);
  EXPECT_EQ(options.format, OutputFormat::Table);
  EXPECT_EQ(options.backgrounds, std::vector<double>(kPaperBackgrounds.begin(), kPaperBackgrounds.end()));
  EXPECT_EQ(options.levels, std::vector<double>(kCalculatorLevels.begin(), kCalculatorLevels.end()));
  EXPECT_EQ(options.conventions, Conventions{});
  EXPECT_FALSE(options.outputPath.has_value());
}

TEST(Options, EachOptionTakesEffect) {
  const Options table = parse({"--backgrounds=0:1:0.5", "--cl", "0.5,0.9", "--format", "csv",
                               "--digits", "4", "-o", "out.csv", "-j3", "--plain",
                               "--mu-step", "0.001"});
  EXPECT_EQ(table.backgrounds, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(table.levels, (std::vector<double>{0.5, 0.9}));
  EXPECT_EQ(table.format, OutputFormat::Csv);
  EXPECT_EQ(table.digits, 4);
  EXPECT_EQ(table.outputPath, "out.csv");
  EXPECT_EQ(table.threads, 3U);
  EXPECT_FALSE(table.conventions.nonIncreasing);
  EXPECT_FALSE(table.conventions.roundLimits);
  EXPECT_EQ(table.conventions.muStep, 0.001);

  const Options one = parse({"--limits", "--n", "5", "--b", "3", "--cl", "0.9", "--b-step", "0.01"});
  EXPECT_TRUE(one.limits);
  EXPECT_EQ(one.count, 5);
  EXPECT_EQ(one.background, 3.0);
  EXPECT_EQ(one.levels, std::vector<double>{0.9});
  EXPECT_EQ(one.conventions.backgroundStep, 0.01);
  EXPECT_TRUE(one.conventions.nonIncreasing);

  EXPECT_FALSE(parse({"--no-round"}).conventions.roundLimits);
  EXPECT_TRUE(parse({"--no-round"}).conventions.nonIncreasing);
  EXPECT_FALSE(parse({"--no-monotone"}).conventions.nonIncreasing);
  EXPECT_TRUE(parse({"-h"}).help);
  // Help is given whatever else the line holds.
  EXPECT_TRUE(parse({"--cl", "2", "--help"}).help);
  EXPECT_TRUE(parse({"--accuracy"}).accuracy);
  EXPECT_GT(parse({"--accuracy"}).backgrounds.size(), 1000U);
  // -0 is the background 0, and written so.
  EXPECT_FALSE(std::signbit(parse({"--backgrounds", "-0", "--format", "csv"}).backgrounds[0]));
  EXPECT_FALSE(
      std::signbit(parse({"--limits", "--n", "0", "--b", "-0", "--cl", "0.9"}).background));
}

TEST(Options, RefusesLinesThatCannotRun) {
  const std::vector<std::vector<const char*>> lines = {
      {"--bogus"},
      {"extra"},
      {"--cl"},
      {"--cl", "1"},
      {"--cl", "0"},
      {"--cl", "0.9,1.5", "--format", "csv"},
      {"--backgrounds", "0:1:0.5"},             // a table needs 20 rows
      {"--cl", "0.9"},                          // and the four levels
      {"--backgrounds", "15:-4:-1"},
      {"--backgrounds", "-1", "--format", "csv"},
      {"--backgrounds", "2000", "--format", "csv"},
      {"--backgrounds", "0,0.5,1,1.5,2,2.5,3,3.5,4,5,6,7,8,9,10,11,12,13,15,14"},  // not rising
      {"--format", "xml"},
      {"--digits", "2"},                        // a table has two decimals
      {"--digits", "1.5", "--format", "csv"},
      {"--limits", "--n", "1", "--b", "3"},     // no --cl
      {"--limits", "--n", "1", "--cl", "0.9"},  // no --b
      {"--limits", "--b", "1", "--cl", "0.9"},  // no --n
      {"--limits", "--n", "-1", "--b", "1", "--cl", "0.9"},
      {"--limits", "--n", "1", "--b", "1", "--cl", "0.9,0.95"},
      {"--limits", "--n", "1", "--b", "1", "--cl", "0.9", "--format", "csv"},
      {"--n", "1", "--b", "1"},
      {"--limits=yes", "--n", "1", "--b", "1", "--cl", "0.9"},
      {"--limits", "--accuracy", "--n", "1", "--b", "1", "--cl", "0.9"},
      {"--accuracy", "--cl", "0.9"},
      {"--accuracy", "--format", "csv"},
      {"--b-step", "0"},
      {"--b-step", "0.00001"},
      {"--mu-step", "0.01"},
      {"-j", "0"},
      {"-o"},
  };
  for (const auto& line : lines) {
    std::string shown;
    for (const char* arg : line) shown += std::string(arg) + " ";
    EXPECT_THROW(parse(line), UsageError) << shown;
  }
}

}  // namespace
}  // namespace fctable
