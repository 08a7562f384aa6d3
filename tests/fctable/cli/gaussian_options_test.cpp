// The Gaussian measurement on the command line: --x (interval) and
// --gaussian (belt, coverage) choose it; its options are read, defaulted and
// bounded as the help says; the count's options are refused with it and its
// own without it, each refusal saying what to type.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "command_lines.h"
#include "help_text.h"
#include "option_table.h"
#include "options.h"

namespace fctable {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

using testing::parseLine;
using testing::refusalOf;
using testing::shown;

// Whether the help lists the option's name.
bool listed(const std::string& help, std::string_view name) {
  // The name must have a space before it and a space, comma or newline after it, so a name that is
  // only the start of a longer option does not count.
  const std::string option(name);
  return help.find(" " + option + " ") != std::string::npos ||
         help.find(" " + option + ",") != std::string::npos ||
         help.find(" " + option + "\n") != std::string::npos;
}

// A line of the Gaussian command that runs: its required options, each with
// its example (the selector, a flag, alone).
std::vector<std::string> runnable(Command command) {
  // This builds the shortest accepted line: the command's name, then each required option,
  // followed by its example when the option takes a value.
  std::vector<std::string> args = {std::string(commandName(command))};
  for (const OptionSpec* spec : requiredOptions(command)) {
    args.emplace_back(messageName(*spec));
    if (spec->value) args.emplace_back(spec->example);
  }
  return args;
}

TEST(GaussianOptions, XOrGaussianChoosesTheMeasurement) {
  const Options table = parseLine({"interval", "--x", "-3:3.1:0.1", "--sigma", "2", "--range",
                                   "-1:1", "--cl", "68.27,90"});
  EXPECT_EQ(table.command, Command::GaussianInterval);
  // The range -3:3.1:0.1 includes both ends: 61 steps of 0.1 from -3 to 3.1, plus the start, gives
  // 62 values.
  ASSERT_EQ(table.xs.size(), 62U);
  EXPECT_EQ(table.xs.front(), -3.0);
  EXPECT_EQ(table.xs[1], -2.9);  // the typed decimals, not -3 + 0.1
  EXPECT_EQ(table.xs.back(), 3.1);
  // The fields are sigma, low and high, taken from --sigma 2 and --range -1:1.
  EXPECT_EQ(table.measurement, (GaussianMeasurement{2.0, -1.0, 1.0}));
  // Levels typed without "%" are read as percentages: "68.27,90" gives 0.6827 and 0.9.
  EXPECT_EQ(table.levels, (std::vector<double>{0.6827, 0.9}));

  // Without them, the paper's case: sigma 1, mu in [0, inf), 90%.
  const Options plain = parseLine({"interval", "--x=-2"});
  EXPECT_EQ(plain.command, Command::GaussianInterval);
  EXPECT_EQ(plain.xs, std::vector<double>{-2.0});
  // The defaults equal a value-initialized GaussianMeasurement, whose high end is infinite.
  EXPECT_EQ(plain.measurement, GaussianMeasurement{});
  EXPECT_EQ(plain.measurement.high, kInfinity);
  EXPECT_EQ(plain.levels, std::vector<double>{0.9});
  // Interval output defaults to 2 digits, while the belt defaults to 4.
  EXPECT_EQ(plain.digits, 2);

  const Options belt = parseLine({"belt", "--gaussian", "--cl", "90", "--mu", "0:1:0.5"});
  EXPECT_EQ(belt.command, Command::GaussianBelt);
  // The end 1 of 0:1:0.5 is included, giving three means.
  EXPECT_EQ(belt.mus, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(belt.levels, std::vector<double>{0.9});
  EXPECT_EQ(belt.digits, 4);

  const Options coverage =
      parseLine({"coverage", "--mu", "-1,-0.5", "--gaussian", "--range", "-1:0", "--cl", "95%"});
  EXPECT_EQ(coverage.command, Command::GaussianCoverage);
  EXPECT_EQ(coverage.mus, (std::vector<double>{-1.0, -0.5}));
  EXPECT_EQ(coverage.measurement, (GaussianMeasurement{1.0, -1.0, 0.0}));

  // Without the selector the commands are the count's, as before.
  EXPECT_EQ(parseLine({"interval", "--n", "1", "--b", "3"}).command, Command::Interval);
  EXPECT_EQ(parseLine({"belt", "--b", "3", "--cl", "90"}).command, Command::Belt);
  EXPECT_EQ(parseLine({"coverage", "--b", "3", "--cl", "90"}).command, Command::Coverage);
}

// Each refusal is compared word for word. Count options are refused with a Gaussian selector, and
// Gaussian options without one. Means are checked against the range, which defaults to 0:inf, so
// -0.5 is refused. The belt takes a single level, and --x may be given only once.
TEST(GaussianOptions, RefusedLinesSayWhatToType) {
  const struct {
    std::vector<std::string> args;
    std::string refusal;
  } cases[] = {
      {{"interval", "--x", "1", "--b", "3"},
       "--b is an option of the Poisson count, not of a Gaussian measurement (--x); see "
       "'fc-table interval --help'"},
      {{"interval", "--x", "1", "--plain"},
       "--plain is an option of the Poisson count, not of a Gaussian measurement (--x); see "
       "'fc-table interval --help'"},
      {{"coverage", "--gaussian", "--cl", "90", "--mu", "1", "--efficiency-uncertainty", "0.1"},
       "--efficiency-uncertainty is an option of the Poisson count, not of a Gaussian "
       "measurement (--gaussian); see 'fc-table coverage --help'"},
      {{"interval", "--n", "1", "--b", "3", "--sigma", "2"},
       "--sigma is an option of a Gaussian measurement, which --x selects; see 'fc-table "
       "interval --help'"},
      {{"belt", "--b", "3", "--cl", "90", "--range", "0:1"},
       "--range is an option of a Gaussian measurement, which --gaussian selects; see "
       "'fc-table belt --help'"},
      {{"sensitivity", "--b", "1", "--sigma", "1"},
       "--sigma is not an option of sensitivity (it is one of interval, belt and coverage); "
       "see 'fc-table sensitivity --help'"},
      {{"belt", "--gaussian", "--cl", "90"},
       "belt needs --mu; try 'fc-table belt --gaussian --cl 90 --mu 0:3:0.5'"},
      {{"coverage", "--gaussian", "--mu", "1"},
       "coverage needs --cl; try 'fc-table coverage --gaussian --mu 1 --cl 90%'"},
      {{"belt", "--gaussian", "--cl", "90,95", "--mu", "1"},
       "belt takes one confidence level, not 2; run 'fc-table belt --gaussian --cl 90% --mu "
       "0:3:0.5' once for each"},
      {{"coverage", "--gaussian", "--cl", "90", "--mu", "0.5,2", "--range", "0:1"},
       "option --mu gives 2, outside the range of mu 0:1; give means within it, or another "
       "--range"},
      {{"belt", "--gaussian", "--cl", "90", "--mu", "-0.5"},
       "option --mu gives -0.5, outside the range of mu 0:inf; give means within it, or "
       "another --range"},
      {{"interval", "--x", "1", "--x", "2"},
       "option --x is given 2 times; give it once, with a list such as --x 1,2"},
      {{"interval", "--x", "1", "--sigma", "0"},
       "option --sigma needs a standard deviation above 0 and up to 1000000, not '0'; give e.g. "
       "--sigma 0.5"},
      {{"interval", "--x", "1000001"},
       "measured value 1000001 is outside -1000000 to 1000000; give values from -1000000 to "
       "1000000"},
      {{"belt", "--gaussian=1", "--cl", "90", "--mu", "1"},
       "option --gaussian takes no value; see 'fc-table belt --help'"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusalOf(c.args), c.refusal) << shown(c.args);
}

// LO:HI with LO below HI, each within the bounds, HI a number or inf.
TEST(GaussianOptions, RangeIsTwoNumbersOrInfinityAbove) {
  const struct {
    const char* typed;
    double low;
    double high;
  } taken[] = {{"0:inf", 0.0, kInfinity},
               {"-1:1", -1.0, 1.0},
               {"-1000000:1000000", -1e6, 1e6},
               {"0.1:0.3", 0.1, 0.3},
               {"-0:1e-3", 0.0, 1e-3}};
  for (const auto& t : taken) {
    const Options options = parseLine({"interval", "--x", "1", "--range", t.typed});
    EXPECT_EQ(options.measurement.low, t.low) << t.typed;
    EXPECT_EQ(options.measurement.high, t.high) << t.typed;
  }
  // The refused ranges cover a single number, reversed or equal ends, three parts, text, a missing
  // end, an infinite low end, values beyond the bounds, nan and a leading space. All of them give
  // the same message quoting what was typed.
  for (const char* refused : {"0", "1:0", "1:1", "0:1:2", "a:1", "0:", ":1", "-inf:0", "0:-inf",
                              "inf:inf", "-1000001:0", "0:1000001", "0:nan", " 0:1"}) {
    // The "--range=" form passes values that start with '-' or a space as one argument.
    EXPECT_EQ(refusalOf({"interval", "--x", "1", "--range=" + std::string(refused)}),
              "option --range needs a range LO:HI, LO below HI, each from -1000000 to 1000000 "
              "(HI may be inf), not '" +
                  std::string(refused) + "'; give e.g. --range 0:1 or --range 0:inf")
        << refused;
  }
}

// Each Gaussian command's rows, as the options test checks the counts':
// every name once, the required ones in the usage line, each default the
// help states the value taken without the option, and every option listed
// in the help of the command typed.
TEST(GaussianOptions, TableRowsAreTakenAsTheHelpSays) {
  for (const Command command : kGaussianCommands) {
    // The Gaussian commands share their typed names with the count's, so each is mapped to the
    // name a user types to get its help.
    const Command typed = command == Command::GaussianInterval ? Command::Interval
                          : command == Command::GaussianBelt   ? Command::Belt
                                                               : Command::Coverage;
    EXPECT_EQ(gaussianCommandOf(typed), command);
    const std::string help = commandHelpText(typed);
    // The usage line is the help's second line. A space is added so that its last option also
    // matches " option ".
    const std::size_t second = help.find('\n') + 1;
    const std::string usage = help.substr(second, help.find('\n', second) - second) + " ";
    ASSERT_TRUE(usage.starts_with("  or:  fc-table " + std::string(commandName(typed)) + " "))
        << usage;
    std::vector<std::string_view> seen;
    for (const OptionSpec& spec : optionTable()) {
      // Options whose command mask does not include this command are skipped.
      if ((spec.commands & commandBit(command)) == 0) continue;
      for (const std::string_view name : optionNames(spec)) {
        // Across every option of one command, each name may appear only once.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
        seen.push_back(name);
        EXPECT_TRUE(listed(help, name)) << name;
      }
      // This is the option as the usage line writes it: its name, followed by its value
      // placeholder when it takes one.
      const std::string option =
          std::string(messageName(spec)) + (spec.value ? " " + std::string(spec.value) : "");
      // Required options appear bare in the usage line, and optional ones with a positive usage
      // value appear in brackets. Options whose usage is 0 are not checked.
      if (spec.required) {
        EXPECT_NE(usage.find(" " + option + " "), std::string::npos) << usage;
      } else if (spec.usage > 0) {
        EXPECT_NE(usage.find("[" + option + "]"), std::string::npos) << usage;
      }
      // For each option with a default, typing the default must give the same Options as leaving
      // the option out.
      if (spec.defaultValue == nullptr) continue;
      std::vector<std::string> with = runnable(command);
      with.emplace_back(messageName(spec));
      with.emplace_back(spec.defaultValue);
      EXPECT_EQ(parseLine(runnable(command)), parseLine(with)) << shown(with);
      // Only help text that contains the "{default}" placeholder must show "(default VALUE" in the
      // rendered help.
      if (std::string_view(spec.help).find("{default}") != std::string_view::npos) {
        EXPECT_NE(help.find("(default " + std::string(spec.defaultValue)), std::string::npos)
            << spec.names;
      }
    }
  }
}

// The bounds of the numbers: what the help states, taken or refused at and
// beyond each end.
TEST(GaussianOptions, BoundsSaidAreTheBoundsEnforced) {
  // These cases sit at each stated bound and just beyond it: sigma must be above 0 (1e-300 is
  // taken), and a level of 100% is refused while 99.9999% is taken.
  const struct {
    std::vector<std::string> args;
    bool taken;
  } cases[] = {
      {{"interval", "--x", "-1000000,1000000"}, true},
      {{"interval", "--x", "-1000000.0001"}, false},
      {{"interval", "--x", "1", "--sigma", "1e-300"}, true},
      {{"interval", "--x", "1", "--sigma", "1000000"}, true},
      {{"interval", "--x", "1", "--sigma", "1000000.0001"}, false},
      {{"interval", "--x", "1", "--sigma", "-1"}, false},
      {{"belt", "--gaussian", "--cl", "90", "--mu", "1", "--sigma", "0"}, false},
      {{"belt", "--gaussian", "--cl", "90", "--range", "-1000000:inf", "--mu", "-1000000,1000000"},
       true},
      {{"belt", "--gaussian", "--cl", "90", "--range", "-1000000:inf", "--mu", "-1000000.5"},
       false},
      {{"coverage", "--gaussian", "--cl", "99.9999", "--mu", "0"}, true},
      {{"coverage", "--gaussian", "--cl", "100", "--mu", "0"}, false},
  };
  for (const auto& c : cases) {
    // refusalOf returns an empty string when the line is accepted. The refusal is also printed, to
    // help diagnose a failure.
    EXPECT_EQ(refusalOf(c.args).empty(), c.taken) << shown(c.args) << refusalOf(c.args);
  }
}

}  // namespace
}  // namespace fctable
