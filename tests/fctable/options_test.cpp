// The command line: number lists, levels, each command's options and
// defaults, and the lines that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculator_layout.h"
#include "number_list.h"
#include "option_table.h"
#include "options.h"

namespace fctable {
namespace {

// Gives the tests a short name for parseOptions, so a braced list of string literals can stand for
// a line; the list holds no program name, and its first item is the command, if there is one.
Options parse(const std::vector<const char*>& args) { return parseOptions(args); }

TEST(NumberList, ValuesAndRanges) {
  // Each case pairs a text with the exact doubles it must give, and EXPECT_EQ on vectors compares
  // them bit for bit, so the rounding of each range point is pinned: 0:1:0.3 ends at
  // 0.8999999999999999, because the next point, about 1.2, is past 1.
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
      // FIRST:LAST steps by 1, as --n 0:20 does.
      {"0:4", {0.0, 1.0, 2.0, 3.0, 4.0}},
      {"1:2", {1.0, 2.0}},
      {"0.5:2", {0.5, 1.5}},
  };
  // A range need not land on LAST: 0.5:2 steps by 1 to 1.5, and the next point, 2.5, is beyond 2,
  // so the list stops at two values.
  for (const auto& c : cases) EXPECT_EQ(parseNumberList(c.text), c.values) << c.text;
}

TEST(NumberList, RefusesMalformedItems) {
  // Each text must throw: an empty item left by a stray comma, a word, trailing letters, inf and
  // nan, a leading space, a half range, four parts, LAST below FIRST, and a step of zero or below.
  for (const char* text : {"", "1,", ",1", "a", "1:2:3:4", "2:1:0.5", "2:1", "0:1:0", "0:1:-1",
                           "1.5x", "inf", "nan", "0:1e9:1e-9", " 1", ":1", "1:"}) {
    // The quotes make the empty text and the one with a leading space visible in a failure
    // message.
    EXPECT_THROW(parseNumberList(text), std::invalid_argument) << "'" << text << "'";
  }
}

// 0.9, 90% and 90 are the same level, bit for bit, and so are 68.27,
// 68.27% and 0.6827: a percentage is the decimal it names, not a division
// that could miss the calculator's levels by an ulp.
TEST(LevelList, FractionsPercentagesAndNumbersAboveOne) {
  const struct {
    const char* text;
    std::vector<double> levels;
  } cases[] = {
      {"0.9", {0.9}},
      {"90%", {0.9}},
      {"90", {0.9}},
      {"68.27", {0.6827}},
      {"68.27%,0.9,95,99%", {0.6827, 0.9, 0.95, 0.99}},
      {"0.5%", {0.005}},
      {"1%", {0.01}},
      {"90:92", {0.9, 0.91, 0.92}},
      {"90%:92%:1%", {0.9, 0.91, 0.92}},
      {"0.1:0.3:0.1", {0.1, 0.2, 0.30000000000000004}},
      {"99.99", {0.9999}},
  };
  // Any number above 1 is read as a percentage, so 90 and 99.99 give 0.9 and 0.9999, and a % sign
  // marks a percentage at any size, so 0.5% gives 0.005; a range of percentages steps by one
  // percent unless given a step, so 90:92 gives three levels.
  for (const auto& c : cases) EXPECT_EQ(parseLevelList(c.text), c.levels) << c.text;
  // A lone %, a doubled or inner % sign, a word and a trailing comma are each refused.
  for (const char* text : {"", "%", "90%%", "ninety", "90,", "9%0"}) {
    EXPECT_THROW(parseLevelList(text), std::invalid_argument) << "'" << text << "'";
  }
  // percentText goes the other way and writes no trailing zeros: 0.9 becomes 90%, and 0.6827 keeps
  // its two decimals.
  EXPECT_EQ(percentText(0.6827), "68.27%");
  EXPECT_EQ(percentText(0.9), "90%");
  EXPECT_EQ(percentText(0.005), "0.5%");
}

// Each command has its own defaults for levels, digits and mu grids, so each one is parsed and
// checked on its own.
TEST(Options, DefaultsOfEachCommand) {
  const Options table = parse({});
  EXPECT_EQ(table.command, Command::Table);
  EXPECT_FALSE(table.help);
  EXPECT_EQ(table.backgrounds,
            std::vector<double>(kPaperBackgrounds.begin(), kPaperBackgrounds.end()));
  EXPECT_EQ(table.levels, std::vector<double>(kCalculatorLevels.begin(), kCalculatorLevels.end()));
  EXPECT_EQ(table.conventions, Conventions{});
  EXPECT_FALSE(table.outputPath.has_value());
  EXPECT_FALSE(table.plotPath.has_value());
  EXPECT_GE(table.threads, 1U);
  // `table` written out is the same line.
  EXPECT_EQ(parse({"table"}).backgrounds, table.backgrounds);

  // --b is given because sensitivity refuses a line without it; its levels then default to the
  // calculator's, as table's do.
  const Options sensitivity = parse({"sensitivity", "--b", "2.2"});
  EXPECT_EQ(sensitivity.command, Command::Sensitivity);
  EXPECT_EQ(sensitivity.levels,
            std::vector<double>(kCalculatorLevels.begin(), kCalculatorLevels.end()));
  EXPECT_EQ(sensitivity.format, OutputFormat::Text);
  EXPECT_EQ(sensitivity.digits, 2);

  // 0:20 steps by 1, which gives 21 counts from 0 to 20, and interval defaults to the single level
  // 0.9.
  const Options interval = parse({"interval", "--n", "0:20", "--b", "3"});
  EXPECT_EQ(interval.counts.size(), 21U);
  EXPECT_EQ(interval.levels, std::vector<double>{0.9});

  // belt and coverage both need --b and --cl, but their default mu grids differ: 0:15:0.5 holds 15
  // / 0.5 + 1 = 31 points, and 0:10:0.5 holds 21.
  const Options belt = parse({"belt", "--b", "3", "--cl", "90%"});
  EXPECT_EQ(belt.mus.size(), 31U);  // 0:15:0.5
  // belt prints 4 digits by default, where sensitivity prints 2.
  EXPECT_EQ(belt.digits, 4);
  const Options coverage = parse({"coverage", "--b", "3", "--cl", "90%"});
  EXPECT_EQ(coverage.mus.size(), 21U);  // 0:10:0.5

  // accuracy runs with no options: its default background grid has more than 1000 points, and it
  // reads no table file unless --table names one.
  const Options accuracy = parse({"accuracy"});
  EXPECT_GT(accuracy.backgrounds.size(), 1000U);
  EXPECT_FALSE(accuracy.tablePath.has_value());
}

// The options are written in several forms the parser must take: name=value, a short option with
// its value attached as in -j3, and a plot extension in capitals, while s.png is refused.
TEST(Options, EachOptionTakesEffect) {
  const Options sensitivity = parse({"sensitivity", "--backgrounds=0:1:0.5", "--cl", "50%,0.9",
                                     "--format", "csv", "--digits", "4", "-o", "out.csv", "-j3",
                                     "--plain", "--monotone", "sup", "--plot", "s.SVG"});
  EXPECT_EQ(sensitivity.backgrounds, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(sensitivity.levels, (std::vector<double>{0.5, 0.9}));
  EXPECT_EQ(sensitivity.format, OutputFormat::Csv);
  EXPECT_EQ(sensitivity.digits, 4);
  EXPECT_EQ(sensitivity.outputPath, "out.csv");
  EXPECT_EQ(sensitivity.plotPath, "s.SVG");
  EXPECT_EQ(sensitivity.threads, 3U);
  // --plain turns off both nonIncreasing and roundLimits, and --monotone sup sets the window
  // reading to Supremum.
  EXPECT_FALSE(sensitivity.conventions.nonIncreasing);
  EXPECT_FALSE(sensitivity.conventions.roundLimits);
  EXPECT_EQ(sensitivity.conventions.reading, WindowReading::Supremum);

  const Options interval =
      parse({"interval", "--n=5,0", "--b", "3", "--cl", "90", "--b-step", "0.01", "--format=json"});
  // Counts keep the order they were written in, 5 then 0, and are not sorted; --b-step lands in
  // the conventions unchanged.
  EXPECT_EQ(interval.counts, (std::vector<int>{5, 0}));
  EXPECT_EQ(interval.backgrounds, std::vector<double>{3.0});
  EXPECT_EQ(interval.conventions.backgroundStep, 0.01);
  // Without --plain or --monotone, interval keeps nonIncreasing on and uses the Grid reading.
  EXPECT_TRUE(interval.conventions.nonIncreasing);
  EXPECT_EQ(interval.conventions.reading, WindowReading::Grid);
  EXPECT_EQ(interval.format, OutputFormat::Json);
  // --plain on intervals turns A off; B does not apply to them.
  EXPECT_FALSE(parse({"interval", "--n", "1", "--b", "1", "--plain"}).conventions.nonIncreasing);

  // Mu values also keep their given order, and 0 digits is accepted.
  const Options belt = parse({"belt", "--b", "3", "--cl", "0.9", "--mu", "2,0.5", "--digits", "0"});
  EXPECT_EQ(belt.mus, (std::vector<double>{2.0, 0.5}));
  EXPECT_EQ(belt.digits, 0);
  EXPECT_EQ(parse({"accuracy", "--table", "my.dat"}).tablePath, "my.dat");

  // --no-round turns off rounding only, and nonIncreasing stays on.
  EXPECT_FALSE(parse({"--no-round"}).conventions.roundLimits);
  EXPECT_TRUE(parse({"--no-round"}).conventions.nonIncreasing);
  EXPECT_FALSE(parse({"--no-monotone"}).conventions.nonIncreasing);
  // -0 is the value 0, and written so.
  EXPECT_FALSE(std::signbit(parse({"sensitivity", "--b", "-0"}).backgrounds[0]));
  // A negative zero would have its sign bit set, so these checks require both --b -0 and --mu -0
  // to come out as plain 0.
  EXPECT_FALSE(std::signbit(parse({"belt", "--b", "1", "--cl", "0.9", "--mu", "-0"}).mus[0]));
}

// --help wins over the rest of the line, but --version does not, since --version x is refused.
TEST(Options, HelpAndVersionWhateverElseTheLineHolds) {
  EXPECT_TRUE(parse({"-h"}).topHelp);
  EXPECT_TRUE(parse({"--help"}).topHelp);
  EXPECT_TRUE(parse({"--version"}).version);
  // For every command, --help after the command gives that command's help rather than the
  // top-level help, and the command is kept; table refuses --cl on any other line, so its case
  // shows --help overriding a refusal.
  for (const Command command : kCommands) {
    const std::string name(commandName(command));
    const Options options = parse({name.c_str(), "--cl", "2", "--help"});
    EXPECT_TRUE(options.help) << name;
    EXPECT_FALSE(options.topHelp) << name;
    EXPECT_EQ(options.command, command);
  }
  // Options without a command are table's, --help among them.
  EXPECT_EQ(parse({"-j", "2", "--help"}).command, Command::Table);
  EXPECT_TRUE(parse({"-j", "2", "--help"}).help);
}

TEST(Options, RefusesLinesThatCannotRun) {
  // The lines run from unknown options and stray words, through table's background rules (20 rows,
  // increasing, each once) and the options table does not take, to each command's required options
  // and limits: levels above 0, below 1 and each once, --plot only to .svg and never to the -o
  // path, and belt with one background and one level.
  const std::vector<std::vector<const char*>> lines = {
      {"--bogus"},
      {"extra"},
      {"table", "extra"},
      {"interval", "belt"},
      {"--version", "x"},
      {"--backgrounds", "0:1:0.5"},  // a table needs 20 rows
      {"--backgrounds", "0,0.5,1,1.5,2,2.5,3,3.5,4,5,6,7,8,9,10,11,12,13,15,14"},  // rising
      {"--backgrounds", "0,0.5,1,1.5,2,2.5,3,3.5,4,5,6,7,8,9,10,11,12,13,14,14"},  // twice
      {"--cl", "0.9"},      // not an option of table
      {"--format", "csv"},  // nor this
      {"--digits", "2"},
      {"--plot", "x.svg"},
      {"--backgrounds", "15:-4:-1"},
      {"-j", "0"},
      {"-j", "1.5"},
      {"-o"},
      {"-o", "a", "-o", "b"},
      {"--b-step", "0"},
      {"--b-step", "0.00001"},
      {"--mu-step", "0.001"},  // gone: no result depends on a mu grid
      {"--monotone", "step"},
      {"--monotone"},
      {"--no-round=1"},
      {"--limits", "--n", "1", "--b", "1", "--cl", "0.9"},
      {"--accuracy"},
      {"sensitivity"},  // no --b
      {"sensitivity", "--b", "1,1"},
      {"sensitivity", "--b", "0:2,2:4"},  // ranges that meet
      {"sensitivity", "--b", "-1"},
      {"sensitivity", "--b", "2000"},
      {"sensitivity", "--b", "1", "--cl", "1"},
      {"sensitivity", "--b", "1", "--cl", "100"},
      {"sensitivity", "--b", "1", "--cl", "0"},
      {"sensitivity", "--b", "1", "--cl", "0.99999999995"},
      {"sensitivity", "--b", "1", "--cl", "90,0.9"},  // the same level twice
      {"sensitivity", "--b", "1", "--format", "xml"},
      {"sensitivity", "--b", "1", "--format", "table"},
      {"sensitivity", "--b", "1", "--digits", "1.5"},
      {"sensitivity", "--b", "1", "--digits", "13"},
      {"sensitivity", "--b", "1", "--plot", "s.png"},
      {"sensitivity", "--b", "1", "--plot", "s.svg", "-o", "s.svg"},
      {"sensitivity", "--b", "1", "--n", "1"},
      {"interval", "--n", "1"},  // no --b
      {"interval", "--b", "1"},  // no --n
      {"interval", "--n", "-1", "--b", "1"},
      {"interval", "--n", "1.5", "--b", "1"},
      {"interval", "--n", "10001", "--b", "1"},
      {"interval", "--n", "1,1", "--b", "1"},
      {"interval", "--n", "1", "--n", "2", "--b", "1"},
      {"interval", "--n", "1", "--b", "1", "--no-round"},
      {"interval", "--n", "1", "--b", "inf"},
      {"interval", "--n", "1", "--b="},
      {"belt", "--b", "1"},     // no --cl
      {"belt", "--cl", "0.9"},  // no --b
      {"belt", "--b", "1,2", "--cl", "0.9"},
      {"belt", "--b", "1", "--cl", "0.9,0.95"},
      {"belt", "--b", "1", "--cl", "0.9", "--mu", "-1"},
      {"belt", "--b", "1", "--cl", "0.9", "--mu", "1001"},
      {"belt", "--b", "1", "--cl", "0.9", "--mu", "1,1"},
      {"belt", "--b", "1", "--cl", "0.9", "--no-monotone"},
      {"coverage", "--b", "1"},
      {"coverage", "--b", "1", "--cl", "0.9", "--mu", "x"},
      {"accuracy", "--cl", "0.9"},
      {"accuracy", "--digits", "3"},
      {"accuracy", "--table"},
  };
  // Every line must throw UsageError; shown joins its arguments with spaces, so a line that parses
  // is named in the failure.
  for (const auto& line : lines) {
    std::string shown;
    for (const char* arg : line) shown += std::string(arg) + " ";
    EXPECT_THROW(parse(line), UsageError) << shown;
  }
}

// Every option of a command is in the table once, under a name messages can
// use, and the required ones have an example for suggested lines.
TEST(OptionTable, EachNameOnceForEachCommand) {
  // For each command, the names of every spec carrying that command's bit are gathered, so a name
  // shared by two of its specs shows up with a count of one.
  for (const Command command : kCommands) {
    std::vector<std::string> seen;
    for (const OptionSpec& spec : optionTable()) {
      if ((spec.commands & commandBit(command)) == 0) continue;
      for (const std::string_view name : optionNames(spec)) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0)
            << name << " in " << commandName(command);
        seen.emplace_back(name);
      }
      // Messages name an option by its long form, so every display name must begin with --.
      EXPECT_TRUE(displayName(spec).starts_with("--")) << spec.names;
    }
  }
  // findOption matches a short alias too and returns the spec, shown as --output, and it returns
  // nullptr for an option the command does not take, such as --n for belt.
  EXPECT_EQ(displayName(*findOption(Command::Table, "-o")), "--output");
  EXPECT_EQ(findOption(Command::Belt, "--n"), nullptr);
}

}  // namespace
}  // namespace fctable
