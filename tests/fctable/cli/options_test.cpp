// The command line: each command's options and defaults, the lines that are
// refused and what their messages say, and the option table the help and
// the refusals are made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "calculator_layout.h"
#include "command_lines.h"
#include "decimal_text.h"
#include "help_text.h"
#include "number_list.h"
#include "option_table.h"
#include "options.h"

namespace fctable {
namespace {

// Every test parses through this one call, so a refused line surfaces as the UsageError that
// RefusesLinesThatCannotRun expects from it.
Options parse(const std::vector<const char*>& args) { return parseOptions(args); }

using testing::parseLine;
using testing::refusalOf;
using testing::shown;

// A line of the command that runs: its required options, each with its
// example, but for `left`.
std::vector<std::string> runnable(Command command, const OptionSpec* left = nullptr) {
  // The command's name comes first, then each required option under the name its messages use,
  // followed by that option's example, which gives the shortest line the command accepts.
  std::vector<std::string> args = {std::string(commandName(command))};
  for (const OptionSpec* spec : requiredOptions(command)) {
    // Leaving out `left` lets a caller append its own value for that option; otherwise the line
    // would give it twice and be refused as "given 2 times" before the value is judged.
    if (spec == left) continue;
    args.emplace_back(messageName(*spec));
    args.emplace_back(spec->example);
  }
  return args;
}

// strtod gives the double nearest each decimal, so a list built here is what a range must produce
// when it steps on the typed digits rather than adding doubles.
std::vector<double> nearest(const std::vector<const char*>& decimals) {
  std::vector<double> values;
  for (const char* decimal : decimals) values.push_back(std::strtod(decimal, nullptr));
  return values;
}

TEST(Options, DefaultsOfEachCommand) {
  // An empty line runs `table`, so every field read below is that command's default.
  const Options table = parse({});
  EXPECT_EQ(table.command, Command::Table);
  EXPECT_FALSE(table.help);
  EXPECT_EQ(table.backgrounds,
            std::vector<double>(kPaperBackgrounds.begin(), kPaperBackgrounds.end()));
  EXPECT_EQ(table.levels, std::vector<double>(kCalculatorLevels.begin(), kCalculatorLevels.end()));
  EXPECT_EQ(table.conventions, Conventions{});
  EXPECT_FALSE(table.outputPath.has_value());
  EXPECT_FALSE(table.plotPath.has_value());
  // Only a lower bound is checked, because the default thread count depends on the machine.
  EXPECT_GE(table.threads, 1U);
  // `table` written out is the same line.
  EXPECT_EQ(parse({"table"}).backgrounds, table.backgrounds);

  // Sensitivity refuses a line without --b, so the smallest line that runs gives one.
  const Options sensitivity = parse({"sensitivity", "--b", "2.2"});
  EXPECT_EQ(sensitivity.command, Command::Sensitivity);
  EXPECT_EQ(sensitivity.levels,
            std::vector<double>(kCalculatorLevels.begin(), kCalculatorLevels.end()));
  EXPECT_EQ(sensitivity.format, OutputFormat::Text);
  EXPECT_EQ(sensitivity.digits, 2);

  const Options interval = parse({"interval", "--n", "0:20", "--b", "3"});
  // 0:20 steps by 1 and includes both ends, giving 21 counts from 0 to 20.
  EXPECT_EQ(interval.counts.size(), 21U);
  EXPECT_EQ(interval.levels, std::vector<double>{0.9});

  const Options belt = parse({"belt", "--b", "3", "--cl", "90%"});
  // 0:15:0.5 gives 15 / 0.5 + 1 = 31 values.
  EXPECT_EQ(belt.mus.size(), 31U);  // 0:15:0.5
  EXPECT_EQ(belt.digits, 4);
  const Options coverage = parse({"coverage", "--b", "3", "--cl", "90%"});
  // 0:10:0.5 gives 10 / 0.5 + 1 = 21 values.
  EXPECT_EQ(coverage.mus.size(), 21U);  // 0:10:0.5

  const Options accuracy = parse({"accuracy"});
  // Only a lower bound on the size of accuracy's default grid is checked.
  EXPECT_GT(accuracy.backgrounds.size(), 1000U);
  EXPECT_FALSE(accuracy.tablePath.has_value());
}

TEST(Options, EachOptionTakesEffect) {
  // This line mixes the ways a value can be attached: after "=", as the next word, and joined to a
  // short option as in -j3. It also shows that --backgrounds sets the same field as --b.
  const Options sensitivity = parse({"sensitivity", "--backgrounds=0:1:0.5", "--cl", "50%,0.9",
                                     "--format", "csv", "--digits", "4", "-o", "out.csv", "-j3",
                                     "--plain", "--monotone", "sup", "--plot", "s.SVG"});
  EXPECT_EQ(sensitivity.backgrounds, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(sensitivity.levels, (std::vector<double>{0.5, 0.9}));
  EXPECT_EQ(sensitivity.format, OutputFormat::Csv);
  EXPECT_EQ(sensitivity.digits, 4);
  EXPECT_EQ(sensitivity.outputPath, "out.csv");
  // The plot path keeps its case, and ".SVG" is taken while ".gif" is refused in
  // RefusesLinesThatCannotRun, so the extension is matched without regard to case.
  EXPECT_EQ(sensitivity.plotPath, "s.SVG");
  EXPECT_EQ(sensitivity.threads, 3U);
  // --plain turns off both the non-increasing and the rounding conventions on sensitivity.
  EXPECT_FALSE(sensitivity.conventions.nonIncreasing);
  EXPECT_FALSE(sensitivity.conventions.roundLimits);
  EXPECT_EQ(sensitivity.conventions.reading, WindowReading::Supremum);

  const Options interval =
      parse({"interval", "--n=5,0", "--b", "3", "--cl", "90", "--b-step", "0.01", "--format=json"});
  // Counts keep the order in which they were typed; 5,0 is not sorted.
  EXPECT_EQ(interval.counts, (std::vector<int>{5, 0}));
  EXPECT_EQ(interval.backgrounds, std::vector<double>{3.0});
  EXPECT_EQ(interval.conventions.backgroundStep, 0.01);
  // Without --plain, intervals default to non-increasing limits and to the grid reading of
  // convention A.
  EXPECT_TRUE(interval.conventions.nonIncreasing);
  EXPECT_EQ(interval.conventions.reading, WindowReading::Grid);
  EXPECT_EQ(interval.format, OutputFormat::Json);
  // --plain on intervals turns A off; B does not apply to them.
  EXPECT_FALSE(parse({"interval", "--n", "1", "--b", "1", "--plain"}).conventions.nonIncreasing);

  const Options belt = parse({"belt", "--b", "3", "--cl", "0.9", "--mu", "2,0.5", "--digits", "0"});
  EXPECT_EQ(belt.mus, (std::vector<double>{2.0, 0.5}));
  // A --digits of 0 is taken, since it is the low end of the 0 to 12 bounds.
  EXPECT_EQ(belt.digits, 0);
  EXPECT_EQ(parse({"accuracy", "--table", "my.dat"}).tablePath, "my.dat");

  // Each of these flags turns off one convention and leaves the other as it is.
  EXPECT_FALSE(parse({"--no-round"}).conventions.roundLimits);
  EXPECT_TRUE(parse({"--no-round"}).conventions.nonIncreasing);
  EXPECT_FALSE(parse({"--no-monotone"}).conventions.nonIncreasing);
  // -0 is the value 0, and written so.
  EXPECT_FALSE(std::signbit(parse({"sensitivity", "--b", "-0"}).backgrounds[0]));
  EXPECT_FALSE(std::signbit(parse({"belt", "--b", "1", "--cl", "0.9", "--mu", "-0"}).mus[0]));
}

TEST(Options, HelpAndVersionWhateverElseTheLineHolds) {
  EXPECT_TRUE(parse({"-h"}).topHelp);
  EXPECT_TRUE(parse({"--help"}).topHelp);
  EXPECT_TRUE(parse({"--version"}).version);
  for (const Command command : kCommands) {
    const std::string name(commandName(command));
    // For table and accuracy, --cl would be refused on its own, so --help must win over a line
    // that would otherwise fail.
    const Options options = parse({name.c_str(), "--cl", "2", "--help"});
    EXPECT_TRUE(options.help) << name;
    EXPECT_FALSE(options.topHelp) << name;
    EXPECT_EQ(options.command, command);
  }
  // Options without a command are table's, --help among them.
  EXPECT_EQ(parse({"-j", "2", "--help"}).command, Command::Table);
  // The same line with --help asks for table's help rather than the top-level help.
  EXPECT_TRUE(parse({"-j", "2", "--help"}).help);
}

TEST(Options, RefusesLinesThatCannotRun) {
  // Each line is wrong in a single way, so that a failure points to one rule the parser stopped
  // enforcing.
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
      {"sensitivity", "--b", "2000000"},
      {"sensitivity", "--b", "1", "--cl", "1"},
      {"sensitivity", "--b", "1", "--cl", "100"},
      {"sensitivity", "--b", "1", "--cl", "0"},
      {"sensitivity", "--b", "1", "--cl", "0.99999999995"},
      {"sensitivity", "--b", "1", "--cl", "90,0.9"},  // the same level twice
      {"sensitivity", "--b", "1", "--format", "xml"},
      {"sensitivity", "--b", "1", "--format", "table"},
      {"sensitivity", "--b", "1", "--digits", "1.5"},
      {"sensitivity", "--b", "1", "--digits", "13"},
      {"sensitivity", "--b", "1", "--plot", "s.gif"},
      {"sensitivity", "--b", "1", "--plot", "s.svg", "-o", "s.svg"},
      {"sensitivity", "--b", "1", "--n", "1"},
      {"interval", "--n", "1"},  // no --b
      {"interval", "--b", "1"},  // no --n
      {"interval", "--n", "-1", "--b", "1"},
      {"interval", "--n", "1.5", "--b", "1"},
      {"interval", "--n", "1000001", "--b", "1"},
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
      {"belt", "--b", "1", "--cl", "0.9", "--mu", "1000001"},
      {"belt", "--b", "1", "--cl", "0.9", "--mu", "1,1"},
      {"belt", "--b", "1", "--cl", "0.9", "--no-monotone"},
      {"coverage", "--b", "1"},
      {"coverage", "--b", "1", "--cl", "0.9", "--mu", "x"},
      {"accuracy", "--cl", "0.9"},
      {"accuracy", "--digits", "3"},
      {"accuracy", "--table"},
  };
  for (const auto& line : lines) {
    std::string shown;
    // The arguments are joined with spaces only to name the failing line in the test output.
    for (const char* arg : line) shown += std::string(arg) + " ";
    EXPECT_THROW(parse(line), UsageError) << shown;
  }
}

// Each refusal names what is wrong, with the bounds and examples of the
// option's row, and says what to type.
TEST(Options, RefusalsSayWhatToType) {
  // Each message is compared in full, so a change in the wording of any refusal fails here.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"sensitivity", "--b", "1000001"},
       "background 1000001 is outside 0 to 1000000; give values from 0 to 1000000"},
      {{"belt", "--b", "3", "--cl", "90%", "--mu", "999000:1000000.5:0.5"},
       "signal mean 1000000.5 is outside 0 to 1000000; give values from 0 to 1000000"},
      {{"sensitivity", "--b", "0:1:0.0000001"},
       "option --b: range '0:1:0.0000001' has too many values (a range gives at most 1000000); "
       "give numbers and ranges FIRST:LAST[:STEP], e.g. --b 0.5,1:3:0.5"},
      {{"sensitivity", "--b", "1", "--cl", "90:95:x"},
       "option --cl: '90:95:x' is not a number or range; give numbers and ranges "
       "FIRST:LAST[:STEP], e.g. --cl 68.27%,90%"},
      {{"sensitivity", "--b", "1", "--cl", "0"},
       "confidence level 0 is outside (0, 1); give e.g. --cl 0.9, 90% or 90"},
      // A negative level was typed as it is: no percentage of it.
      {{"sensitivity", "--b", "1", "--cl", "-90"},
       "confidence level -90 is outside (0, 1); give e.g. --cl 0.9, 90% or 90"},
      // Inside (0, 1) but too close to 1: said so, with the largest level.
      {{"sensitivity", "--b", "1", "--cl", "0.9999999999"},
       "confidence level 0.9999999999 (99.99999999%) is closer to 1 than fc-table computes: its "
       "probability sums are known to about 1e-12, so a level must be at most 0.999999999; give "
       "e.g. --cl 0.9, 90% or 90"},
      {{"sensitivity", "--b", "3", "--b-step", "2"},
       "option --b-step needs a step from 0.0001 to 1, not '2'; give e.g. --b-step 0.002"},
      {{"sensitivity", "--b", "3", "--b-step", "fine"},
       "option --b-step needs a step from 0.0001 to 1, not 'fine'; give e.g. --b-step 0.002"},
      {{"interval", "--n", "1", "--b", "3", "--efficiency", "0"},
       "option --efficiency needs a nominal efficiency above 0 and up to 1000, not '0'; give "
       "e.g. --efficiency 0.8"},
      {{"sensitivity", "--b", "3", "--efficiency-uncertainty", "120%"},
       "option --efficiency-uncertainty needs a relative uncertainty from 0 to 1 or 0% to 100%, "
       "not '120%'; give e.g. --efficiency-uncertainty 0.2 or --efficiency-uncertainty 20%"},
      {{"sensitivity", "--b", "3", "--digits", "13"},
       "option --digits needs a whole number from 0 to 12, not '13'; give e.g. --digits 1"},
      {{"sensitivity", "--b", "3", "-j", "0"},
       "option -j needs a whole number from 1 to 256, not '0'; give e.g. -j 1"},
      {{"sensitivity", "--b", "3", "--threads", "many"},
       "option -j needs a whole number from 1 to 256, not 'many'; give e.g. -j 1"},
      {{"sensitivity", "--b", "3", "--monotone", "foo"},
       "unknown reading 'foo' of convention A; give --monotone grid or sup"},
      {{"sensitivity", "--b", "3", "--format", "xml"},
       "unknown format 'xml'; give --format text, csv or json"},
      {{"sensitivity", "--b", "3", "--uncertainty-shape", "box"},
       "unknown shape 'box'; give --uncertainty-shape gauss or lognormal"},
      {{"sensitivity", "--b", "3", "--uncertainty-shape", "lognormal"},
       "a log-normal uncertainty needs a width above 0 (one of width 0 is not defined); give "
       "e.g. --background-uncertainty 20%"},
      {{"sensitivity", "--b", "3", "--b", "4"},
       "option --b is given 2 times; give it once, with a list such as --b 1,2"},
      {{"sensitivity", "--b", "3", "-o", "a", "--output", "b"},
       "option -o is given 2 times; give it once"},
      {{"belt", "--b", "1,2", "--cl", "0.9"},
       "belt takes one background, not 2; run 'fc-table belt --b 3 --cl 90%' once for each"},
      {{"coverage", "--b", "1", "--cl", "90,95"},
       "coverage takes one confidence level, not 2; run 'fc-table coverage --b 3 --cl 90%' once "
       "for each"},
      {{"table", "--backgrounds", "0:5"},
       "a calculator table needs exactly 20 backgrounds, not 6; for average upper limits at any "
       "backgrounds type 'fc-table sensitivity --backgrounds 0:5'"},
      {{"--cl", "90%"},
       "--cl is not an option of table (it is one of sensitivity, interval, belt and coverage); "
       "for any backgrounds, levels and formats type 'fc-table sensitivity --cl 90% --b "
       "0:4:0.5,5:15'"},
      {{"--backgrounds", "0:18,18"},
       "option --backgrounds gives 18 twice; give each value once (ranges that meet share their "
       "end)"},
  };
  // `refusalOf` yields the refusal message for a line and an empty string for a line that is
  // taken, as BoundsSaidAreTheBoundsEnforced relies on.
  for (const auto& c : cases) EXPECT_EQ(refusalOf(c.args), c.message) << shown(c.args);
}

// Every refusal of --n says what to type: counts such as the example of
// its row, whether the value is not whole, out of bounds, one of too many
// or not a number at all.
TEST(Options, CountRefusalsSuggestCounts) {
  // The advice is built from the example in the --n row, so these expectations follow the table if
  // that example changes.
  const std::string advice = "; give counts such as --n " +
                             std::string(findOption(Command::Interval, "--n")->example);
  const struct {
    const char* counts;
    const char* problem;
  } cases[] = {
      {"0:10:0.5", "count 0.5 is not a whole number from 0 to 1000000"},
      {"2.5:5", "count 2.5 is not a whole number from 0 to 1000000"},
      {"-1", "count -1 is not a whole number from 0 to 1000000"},
      {"1000001", "count 1000001 is not a whole number from 0 to 1000000"},
      {"999990:1000010", "count 1000001 is not a whole number from 0 to 1000000"},
      {"0:2000000", "option --n: range '0:2000000' has too many values (a range gives at most "
                    "1000000)"},
      {"x", "option --n: 'x' is not a number or range"},
      {"2:1", "option --n: range '2:1' ends below its start"},
      {"0:5:0", "option --n: range '0:5:0' needs a step above 0"},
      {"1,,2", "option --n: empty item in list '1,,2'"},
  };
  for (const auto& c : cases) {
    // Every problem, from a bad value to a malformed list, ends in the same advice. The range
    // 999990:1000010 has only 21 values, so it passes the range limit and is refused at its first
    // count beyond the bounds, 1000001.
    EXPECT_EQ(refusalOf({"interval", "--n", c.counts, "--b", "3"}), c.problem + advice)
        << c.counts;
  }
  // A repeat is refused without the count advice: 0:5 already holds 3, so the 3 added after it is
  // the second.
  EXPECT_EQ(refusalOf({"interval", "--n", "0:5,3", "--b", "3"}),
            "option --n gives 3 twice; give each value once (ranges that meet share their end)");
}

// A range's values are its decimals as typed, in every list.
TEST(Options, RangesGiveTheDecimalsAsTyped) {
  // 0:0.7:0.1 gives 8 backgrounds, and the --cl range is read as percentages, 90% to 90.3%.
  EXPECT_EQ(parse({"sensitivity", "--b", "0:0.7:0.1", "--cl", "90:90.3:0.1"}).backgrounds,
            nearest({"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}));
  EXPECT_EQ(parse({"sensitivity", "--b", "1", "--cl", "90:90.3:0.1"}).levels,
            nearest({"0.9", "0.901", "0.902", "0.903"}));
  // 0.35:0.47:0.06 reaches 0.47 exactly on its typed digits, giving three values.
  EXPECT_EQ(parse({"coverage", "--b", "3", "--cl", "90%", "--mu", "0.35:0.47:0.06"}).mus,
            nearest({"0.35", "0.41", "0.47"}));
}

// Repeats are found wherever they are in a long list, and a long list
// without one is taken.
TEST(Options, RepeatsFoundInLongLists) {
  // 0:10:0.00002 gives 10 / 0.00002 + 1 = 500001 values, within the million a range may give.
  const Options belt = parse({"belt", "--b", "3", "--cl", "90%", "--mu", "0:10:0.00002"});
  ASSERT_EQ(belt.mus.size(), 500001U);
  // Index 3 is the decimal 3 × 0.00002 and equals the literal 0.00006, not a sum of three doubles.
  EXPECT_EQ(belt.mus[3], 0.00006);
  EXPECT_EQ(belt.mus.back(), 10.0);
  // The appended 10 repeats the range's last value, at the end of a half-million list.
  EXPECT_EQ(refusalOf({"belt", "--b", "3", "--cl", "90%", "--mu", "0:10:0.00002,10"}),
            "option --mu gives 10 twice; give each value once (ranges that meet share their end)");
  // 0:500:0.001 gives 500001 values with 250.5 on its grid, so the repeat lies deep inside the
  // list.
  EXPECT_EQ(refusalOf({"sensitivity", "--b", "0:500:0.001,250.5,1000"}),
            "option --b gives 250.5 twice; give each value once (ranges that meet share their "
            "end)");
  EXPECT_EQ(refusalOf({"interval", "--n", "0:10000,20", "--b", "1"}),
            "option --n gives 20 twice; give each value once (ranges that meet share their end)");
}

// Every option of a command is in the table once, and the required ones
// have an example for suggested lines and a place in the usage line.
TEST(OptionTable, EachNameOnceForEachCommand) {
  for (const Command command : kCommands) {
    std::vector<std::string> seen;
    // The usage line is the first line of the command's help.
    const std::string usage = commandHelpText(command).substr(0, commandHelpText(command).find('\n'));
    for (const OptionSpec& spec : optionTable()) {
      // `commands` is a bit mask, and a row applies to a command only where that command's bit is
      // set.
      if ((spec.commands & commandBit(command)) == 0) continue;
      // A row can have several names, such as -j and --threads; no name may serve two rows of one
      // command.
      for (const std::string_view name : optionNames(spec)) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0)
            << name << " in " << commandName(command);
        seen.emplace_back(name);
      }
      if (!spec.required) continue;
      // `runnable` builds its lines from this example, so a required row without one could not be
      // tested.
      ASSERT_NE(spec.example, nullptr) << spec.names;
      EXPECT_GT(spec.usage, 0) << spec.names;
      const std::string option = std::string(messageName(spec)) + " " + spec.value;
      // A required option must appear bare between spaces in the usage line, never inside brackets
      // as an optional one does.
      EXPECT_NE(usage.find(" " + option + " "), std::string::npos) << usage;
      EXPECT_EQ(usage.find("[" + option + "]"), std::string::npos) << usage;
    }
  }
  // Messages name -o although --output is another name of the same row, as the refusal for "-o a
  // --output b" shows.
  EXPECT_EQ(messageName(*findOption(Command::Table, "-o")), "-o");
  // findOption returns null for an option the command does not have.
  EXPECT_EQ(findOption(Command::Belt, "--n"), nullptr);
}

// Each default the help states is the value taken without the option: a
// line without it reads as the line that gives it. No help text states a
// default of its own.
TEST(OptionTable, DefaultsSaidAreTheValuesTaken) {
  for (const Command command : kCommands) {
    const std::string help = commandHelpText(command);
    // A '{' left in the help would be a placeholder that was never filled in.
    EXPECT_EQ(help.find('{'), std::string::npos) << help;
    for (const OptionSpec& spec : optionTable()) {
      if ((spec.commands & commandBit(command)) == 0) continue;
      const std::string_view text = spec.help;
      // Every "(default " in a row's help must be the {default} placeholder, so no row writes a
      // default value of its own.
      for (std::size_t at = text.find("(default "); at != std::string_view::npos;
           at = text.find("(default ", at + 1)) {
        EXPECT_TRUE(text.substr(at).starts_with("(default {default}")) << spec.help;
      }
      // Rows with no default value are skipped, since there is no line with the default to compare
      // against.
      if (spec.defaultValue == nullptr) continue;
      const std::vector<std::string> without = runnable(command);
      std::vector<std::string> with = without;
      with.emplace_back(messageName(spec));
      with.emplace_back(spec.defaultValue);
      // Equal Options mean that giving the default value changes nothing the parser produces.
      EXPECT_EQ(parseLine(without), parseLine(with)) << shown(with);
      const bool said = text.find("{default}") != std::string_view::npos;
      if (said) {
        // Where the row uses the placeholder, the finished help must show the same text that was
        // parsed above.
        EXPECT_NE(help.find("(default " + std::string(spec.defaultValue)), std::string::npos)
            << spec.names << " in " << commandName(command);
      }
    }
  }
  // The defaults of the table and of the construction are the paper's.
  const Options table = parse(std::vector<const char*>{});
  EXPECT_EQ(table.backgrounds,
            std::vector<double>(kPaperBackgrounds.begin(), kPaperBackgrounds.end()));
  EXPECT_EQ(table.conventions, Conventions{});
  // A sensitivity line without uncertainty options gets the default-constructed Uncertainties.
  EXPECT_EQ(parse({"sensitivity", "--b", "1"}).uncertainties, Uncertainties{});
}

// The bounds a row states are the ones enforced: its ends taken or refused
// as they are open or closed, the values just beyond refused, and each
// refusal stating the bounds as the help does.
TEST(OptionTable, BoundsSaidAreTheBoundsEnforced) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const Command command : kCommands) {
    const std::string help = commandHelpText(command);
    for (const OptionSpec& spec : optionTable()) {
      if ((spec.commands & commandBit(command)) == 0 || !spec.bounds) continue;
      const Bounds& bounds = *spec.bounds;
      // Closed keeps both ends; Open excludes both; any other kind excludes only the low end.
      const bool openLow = bounds.ends != Bounds::Ends::Closed;
      const bool openHigh = bounds.ends == Bounds::Ends::Open;
      const double width = bounds.highest - bounds.lowest;
      // Each probe pairs a value with whether it must be taken. The ends are taken only where they
      // are closed, below the low end is refused, and a millionth of the width inside each end is
      // taken. For --digits, 0 to 12, the probe 0 + 12 × 1e-6 = 0.000012 is taken by these bounds
      // but then refused as not whole.
      std::vector<std::pair<double, bool>> probes = {
          {bounds.lowest, !openLow},
          {bounds.highest, !openHigh},
          {std::nextafter(bounds.lowest, -kInfinity), false},
          {bounds.lowest - 1.0, false},
          {bounds.lowest + width * 1e-6, true},
          {bounds.highest - width * 1e-6, true}};
      // A level above 1 is a percentage: the level beyond is 100%.
      const bool levels = std::string_view(spec.names) == "--cl";
      // A level above 1 is read as a percentage, so a value just past the highest could fall back
      // inside the bounds. For levels, the highest written as a percentage is probed instead and
      // must be refused.
      if (!levels) {
        probes.emplace_back(std::nextafter(bounds.highest, kInfinity), false);
        probes.emplace_back(bounds.highest + 1.0, false);
      }
      std::vector<std::pair<std::string, bool>> typed;
      // Each probe is typed as its shortest decimal, the form a user would enter, and that text
      // reads back to the same double.
      for (const auto& [value, taken] : probes) typed.emplace_back(shortestDecimal(value), taken);
      if (levels) typed.emplace_back(percentText(bounds.highest), false);
      for (const auto& [text, taken] : typed) {
        // The value is read back from the text, so wholeness is judged on what was typed.
        const double value = std::strtod(text.c_str(), nullptr);
        const bool whole = value == std::floor(value);
        std::vector<std::string> args = runnable(command, &spec);
        args.emplace_back(messageName(spec));
        args.push_back(text);
        const std::string refusal = refusalOf(args);
        // A table of other than 20 rows is refused after the value is taken.
        const bool refused = !refusal.empty() && !refusal.starts_with("a calculator table");
        // Counts and threads refuse what is not whole whatever the bounds.
        if (std::string(spec.what) == "whole number" || std::string(spec.what) == "count") {
          // A value that is not whole must be refused even when it lies inside the bounds, so the
          // probe's own expectation does not apply to it.
          if (!whole) {
            EXPECT_TRUE(refused) << shown(args);
            continue;
          }
        }
        EXPECT_EQ(refused, !taken) << shown(args) << refusal;
        if (refused) {
          // The refusal must state the bounds in the same words boundsText gives the help.
          EXPECT_NE(refusal.find(boundsText(bounds)), std::string::npos) << refusal;
        }
      }
      // Only rows whose help carries the {bounds} placeholder must show their bounds in the
      // command help.
      if (std::string_view(spec.help).find("{bounds}") != std::string_view::npos) {
        EXPECT_NE(help.find(boundsText(bounds)), std::string::npos) << spec.names;
      }
    }
  }
}

// A choice takes each of its words, each to its own value; any other word
// is refused with a message listing them; the help says which is the
// default, and it is the one taken without the option.
TEST(OptionTable, ChoicesTakeTheirWords) {
  for (const Command command : kCommands) {
    for (const OptionSpec& spec : optionTable()) {
      if ((spec.commands & commandBit(command)) == 0 || spec.choices == nullptr) continue;
      const std::vector<std::string_view> words = choiceWords(spec);
      // A log-normal shape needs a width.
      std::vector<std::string> line = runnable(command);
      // A log-normal shape with no width is refused, so the width is given wherever the command
      // has one. Without it, the lognormal word could not be parsed.
      if (const OptionSpec* width = findOption(command, "--background-uncertainty")) {
        line.emplace_back(messageName(*width));
        line.emplace_back(width->example);
      }
      std::vector<Options> taken;
      for (const std::string_view word : words) {
        std::vector<std::string> args = line;
        args.emplace_back(messageName(spec));
        args.emplace_back(word);
        taken.push_back(parseLine(args));
        // Each word must give Options unlike every word before it, so no two words share one
        // value.
        for (std::size_t i = 0; i + 1 < taken.size(); ++i) EXPECT_FALSE(taken[i] == taken.back());
      }
      // The unknown word is refused whatever else the line holds, so no width is needed here.
      std::vector<std::string> args = runnable(command);
      args.emplace_back(messageName(spec));
      args.emplace_back("nonesuch");
      const std::string refusal = refusalOf(args);
      EXPECT_NE(refusal.find("'nonesuch'"), std::string::npos) << refusal;
      for (const std::string_view word : words) {
        // The refusal must list every word, each after a space.
        EXPECT_NE(refusal.find(" " + std::string(word)), std::string::npos) << refusal;
      }
      // The last word before "the default" in the help is the default.
      const std::string_view help = spec.help;
      const std::size_t mark = help.find("the default");
      ASSERT_NE(mark, std::string_view::npos) << spec.names;
      std::string_view before;
      std::size_t last = 0;
      // The default is the word whose last occurrence before "the default" is the latest. In "grid
      // or sup, sup being the default", "grid" is found at 0 and "sup" later, so "sup" is chosen.
      // At an equal position, the later word in the list wins.
      for (const std::string_view word : words) {
        const std::size_t at = help.rfind(word, mark);
        if (at != std::string_view::npos && at >= last) {
          last = at;
          before = word;
        }
      }
      // The word found must be the row's default value, so the help and the value taken without
      // the option agree.
      EXPECT_EQ(before, spec.defaultValue) << spec.names;
    }
  }
}

}  // namespace
}  // namespace fctable
