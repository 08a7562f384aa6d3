// The text of fc-table --help and of each command's --help.
#include "help_text.h"

#include <optional>
#include <string_view>
#include <vector>

#include "option_table.h"
#include "option_values.h"

namespace fctable {
namespace {

// Descriptions start in this column.
constexpr std::size_t kDescriptionColumn = 26;

// The help of one command: summary is the line in the top help's command list, while description
// and examples go into that command's own help.
struct CommandText {
  const char* summary;      // one line, for the list of commands
  const char* description;  // a paragraph
  const char* examples;
};

// The texts are statics built on the first call, so the returned references stay valid. Accuracy,
// and any command the switch does not name, leaves the switch and gets kAccuracy.
const CommandText& textOf(Command command) {
  static const CommandText kTable{
      "the calculator's table file, fc_tab12.dat (the default command)",
      "Writes the calculator's table file: the average upper limits (sensitivities)\n"
      "at 68.27%, 90%, 95% and 99% for 20 backgrounds, in the layout of\n"
      "fc_tab12.dat. Without options it is the paper's Table XII, the shipped file\n"
      "byte for byte. The command name may be left out: fc-table -o fc_tab12.dat.\n",
      "  fc-table -o fc_tab12.dat\n"
      "  fc-table table --backgrounds 0:9:0.5,10 --no-round -o my_tab.dat\n"};
  static const CommandText kSensitivity{
      "average upper limits for any backgrounds and levels",
      "Average upper limits of the signal mean mu (sensitivities) for a Poisson\n"
      "count with known background b and no true signal: the sum over n of\n"
      "P(n; b) UL(n; b), at each background and confidence level.\n",
      "  fc-table sensitivity --b 2.2 --cl 90%\n"
      "  fc-table sensitivity --b 0:20:0.5 --cl 90,95 --format csv -o sens.csv\n"
      "  fc-table sensitivity --b 0:15:0.25 --cl 90% --plot sensitivity.svg\n"};
  static const CommandText kInterval{
      "intervals [lower, upper] of mu for observed counts",
      "Feldman-Cousins confidence intervals [lower, upper] of the signal mean mu\n"
      "for each observed count n, background b and confidence level, in a table\n"
      "like the paper's (rows n, columns b). Where the mu whose acceptance region\n"
      "holds n have gaps, the output says so and lists every stretch of them.\n",
      "  fc-table interval --n 0:20 --b 3 --cl 90%\n"
      "  fc-table interval --n 0:10 --b 0:5:0.5 --format csv\n"
      "  fc-table interval --n 0 --b 3.5 --cl 90 --no-monotone\n"
      "  fc-table interval --n 0:15 --b 3 --plot intervals.svg\n"
      "  fc-table interval --n 0:10 --b 3 --efficiency-uncertainty 20%\n"
      "    --background-uncertainty 20%\n"};
  static const CommandText kBelt{
      "acceptance regions [n1, n2] of each mu: the confidence belt",
      "The acceptance region [n1, n2] of each signal mean mu, with its probability:\n"
      "the counts of largest likelihood ratio R = P(n|mu+b) / P(n|max(0, n-b)+b),\n"
      "added until their probability reaches the confidence level. The regions are\n"
      "the construction itself: conventions A and B do not apply to them.\n",
      "  fc-table belt --b 3 --cl 90% --mu 0.5,2,5\n"
      "  fc-table belt --b 3 --cl 90% --mu 0:15:0.25 --plot belt.svg\n"};
  static const CommandText kCoverage{
      "exact coverage of the intervals at each true mu, and its minimum",
      "The exact coverage of the intervals at each true mu: the sum of P(n | mu + b)\n"
      "over the counts n whose interval [lower, upper] holds mu, the intervals being\n"
      "those fc-table interval gives under the same conventions. No Monte Carlo:\n"
      "counts are summed until the Poisson tail is below 1e-12. Also the lowest\n"
      "coverage over the whole range of --mu, and where it lies: the coverage jumps\n"
      "where an interval begins or ends, so the lowest value is often a limit,\n"
      "approached from one side of such a mu.\n",
      "  fc-table coverage --b 3 --cl 90%\n"
      "  fc-table coverage --b 3 --cl 90% --mu 0:10:0.01 --plot coverage.svg\n"};
  static const CommandText kAccuracy{
      "the calculator's interpolation against computed values",
      "Compares the calculator's interpolation of a table file (bit for bit as the\n"
      "calculator computes it; the shipped table, or your own with --table) with\n"
      "the average upper limits computed at each background under the conventions\n"
      "chosen: the largest absolute and relative difference per level, over\n"
      "b <= 15 and b > 15, and where.\n",
      "  fc-table accuracy\n"
      "  fc-table accuracy --table my_tab.dat --b 0:20:0.05\n"};
  static const CommandText kGaussianInterval{
      "intervals [lower, upper] of mu for measured x of a Gaussian measurement",
      "With --x: the intervals of a Gaussian measurement x of a mean mu known to\n"
      "lie in a physical range (the paper's Table X for the range [0, inf)), exact,\n"
      "a row for each x and level.\n",
      "  fc-table interval --x -2,0,1,3 --cl 90\n"
      "  fc-table interval --x -3:3.1:0.1 --cl 68.27,90,95,99 --format csv\n"
      "  fc-table interval --x 0.2,0.9 --range 0:1 --sigma 0.3\n"};
  static const CommandText kGaussianBelt{
      "acceptance regions [x1, x2] of each mu of a Gaussian measurement",
      "With --gaussian: the acceptance region [x1, x2] of each mu of a Gaussian\n"
      "measurement x, the x of largest ratio R = P(x|mu) / P(x|mu_best), mu_best\n"
      "the value of the range nearest to x, holding the confidence level.\n",
      "  fc-table belt --gaussian --cl 90% --mu 0:6:0.1 --plot belt.svg\n"};
  static const CommandText kGaussianCoverage{
      "coverage of a Gaussian measurement's intervals at each true mu",
      "With --gaussian: the coverage of a Gaussian measurement's intervals at each\n"
      "true mu, P(x whose interval holds mu | mu), the x found from the intervals'\n"
      "ends: computed, not assumed (x is continuous, so it is the level).\n",
      "  fc-table coverage --gaussian --cl 90% --mu 0:3:0.5 --range 0:1\n"};
  switch (command) {
    case Command::Table:
      return kTable;
    case Command::Sensitivity:
      return kSensitivity;
    case Command::Interval:
      return kInterval;
    case Command::Belt:
      return kBelt;
    case Command::Coverage:
      return kCoverage;
    case Command::GaussianInterval:
      return kGaussianInterval;
    case Command::GaussianBelt:
      return kGaussianBelt;
    case Command::GaussianCoverage:
      return kGaussianCoverage;
    case Command::Accuracy:
      break;
  }
  return kAccuracy;
}

// kLists and kLevels end the options part of a command's help, kLevels only for commands that take
// --cl.
constexpr std::string_view kLists =
    "LIST: comma-separated numbers and ranges FIRST:LAST[:STEP] (step 1 when left\n"
    "out), e.g. 0:4:0.5,5:15; each value at most once.\n";
constexpr std::string_view kLevels =
    "A confidence level is 0.9, 90% or 90 (a number above 1 is a percentage).\n";

// Closes both the top help and each command's help.
constexpr std::string_view kExitStatus =
    "Exit status: 0 on success, 1 if the result cannot be computed or written,\n"
    "2 on misuse (one line on standard error says what to type instead).\n";

// The row's help with its own values in place of {default}, {bounds},
// {highest}, {percent bounds} and {example}.
std::string described(const OptionSpec& spec) {
  // put replaces every occurrence of a field, then searches on past the inserted value, so a value
  // holding the field's own name is not expanded again. A field whose value the row lacks stays in
  // the text as written.
  std::string text = spec.help;
  const auto put = [&text](std::string_view field, const std::string& value) {
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at)) {
      text.replace(at, field.size(), value);
      at += value.size();
    }
  };
  if (spec.defaultValue) put("{default}", spec.defaultValue);
  if (spec.example) put("{example}", spec.example);
  if (spec.bounds) {
    put("{bounds}", boundsText(*spec.bounds));
    put("{highest}", boundText(spec.bounds->highest));
    put("{percent bounds}", percentBoundsText(*spec.bounds));
  }
  return text;
}

// "fc-table interval --n LIST --b LIST [--cl LIST] [OPTION]...": the
// options of the usage line, the optional ones in brackets.
std::string usageLine(Command command) {
  // The command name may be left out for table.
  const std::string name(commandName(command));
  // Table's name is in brackets because it may be left out.
  std::string line = "fc-table " + (command == Command::Table ? "[" + name + "]" : name);
  // Options appear in the order usageOptions gives them, each with its value word, e.g. "--n
  // LIST"; those that are not required are bracketed.
  for (const OptionSpec* spec : usageOptions(command)) {
    const std::string option =
        std::string(messageName(*spec)) + (spec->value ? " " + std::string(spec->value) : "");
    line += " " + (spec->required ? option : "[" + option + "]");
  }
  return line + " [OPTION]...";
}

// "  -o, --output FILE" and the description, its later lines indented.
std::string optionLines(const std::vector<std::string_view>& names, const char* value,
                        std::string_view help) {
  std::string shortNames;
  std::string longNames;
  for (const std::string_view name : names) {
    // Names starting with "--" are long; all others are short, and each group is joined with ", ".
    std::string& into = name.starts_with("--") ? longNames : shortNames;
    into += (into.empty() ? "" : ", ") + std::string(name);
  }
  // Six spaces stand in for the short names, the width of "  -o, ", so long names line up whether
  // or not a short one exists.
  std::string line = shortNames.empty() ? "      " : "  " + shortNames + ", ";
  line += longNames;
  if (value) line += " " + std::string(value);
  std::string text;
  bool first = true;
  for (;;) {
    const std::size_t end = help.find('\n');
    const std::string_view part = help.substr(0, end);
    // The first help line shares the names' line when they leave two spaces before column 26: "
    // -o, --output FILE" is 19 characters, so it is padded to 26. Otherwise the names stand alone
    // and every help line is indented on its own.
    if (first && line.size() + 2 <= kDescriptionColumn) {
      line.resize(kDescriptionColumn, ' ');
      text += line + std::string(part) + "\n";
    } else {
      if (first) text += line + "\n";
      text += std::string(kDescriptionColumn, ' ') + std::string(part) + "\n";
    }
    first = false;
    if (end == std::string_view::npos) break;
    // Each pass takes the text up to the next newline; the loop ends after the part with no
    // newline after it.
    help.remove_prefix(end + 1);
  }
  return text;
}

std::string optionLines(const OptionSpec& spec) {
  return optionLines(optionNames(spec), spec.value, described(spec));
}

}  // namespace

// FCTABLE_VERSION must be a string literal, as it is joined to the other literals at compile time.
std::string versionText() { return "fc-table " FCTABLE_VERSION "\n"; }

std::string topHelpText() {
  std::string text =
      "Usage: fc-table [COMMAND] [OPTION]...\n"
      "Feldman-Cousins confidence intervals, belts, coverage and sensitivities for a\n"
      "Poisson count with known background b, computed from the construction of\n"
      "G.J. Feldman and R.D. Cousins, PRD 57(1998)3873; intervals, belts and\n"
      "coverage also for a Gaussian measurement of a mean in a physical range.\n\n"
      "Commands:\n";
  for (const Command command : kCommands) {
    std::string name = "  " + std::string(commandName(command));
    // Names are padded to 15 columns so the summaries line up; resize also cuts a longer name to
    // 15.
    name.resize(15, ' ');
    text += name + textOf(command).summary + "\n";
  }
  text += "\nOptions:\n";
  // The help option's row is taken from the table command; --version is written from its own words
  // here, not from a row.
  text += optionLines(*findOption(Command::Table, "-h"));
  text += optionLines({"--version"}, nullptr, "show the version and exit");
  text +=
      "\n'fc-table COMMAND --help' lists the options of a command. Without a command,\n"
      "fc-table takes those of table and writes the calculator's table.\n"
      "\nExamples:\n"
      "  fc-table -o fc_tab12.dat\n"
      "  fc-table sensitivity --b 2.2 --cl 90%\n"
      "  fc-table interval --n 0:20 --b 3 --cl 90%\n"
      "  fc-table interval --x -2,0,1,3 --cl 90%\n"
      "  fc-table belt --b 3 --cl 90% --mu 0:15:0.25 --plot belt.svg\n"
      "  fc-table coverage --b 3 --cl 90% --plot coverage.svg\n"
      "  fc-table accuracy --table my_tab.dat\n\n";
  return text + std::string(kExitStatus);
}

// The options that only the Gaussian command takes, and those it shares.
std::string gaussianOptions(Command command, Command gaussian) {
  // The first usage option of the Gaussian command names the way the Gaussian form is chosen, in
  // the heading. Options only the Gaussian command takes get full lines; those it shares with the
  // command are only named, as their lines already appear above.
  const OptionSpec& selector = *usageOptions(gaussian).front();
  std::string lines;
  std::vector<std::string_view> shared;
  for (const OptionSpec& spec : optionTable()) {
    if ((spec.commands & commandBit(gaussian)) == 0) continue;
    if ((spec.commands & commandBit(command)) == 0) {
      lines += optionLines(spec);
    } else {
      shared.push_back(messageName(spec));
    }
  }
  return "\nA Gaussian measurement x of mu in a physical range (" +
         std::string(messageName(selector)) + "):\n" + lines + "  and " +
         listedWords(shared, "and") + " as above\n";
}

// For a command with a Gaussian form the help holds both usage lines, both descriptions, the
// Gaussian options and both sets of examples.
std::string commandHelpText(Command command) {
  const CommandText& about = textOf(command);
  const std::optional<Command> gaussian = gaussianCommandOf(command);
  std::string text = "Usage: " + usageLine(command) + "\n";
  if (gaussian) text += "  or:  " + usageLine(*gaussian) + "\n";
  text += about.description;
  if (gaussian) text += textOf(*gaussian).description;
  // Groups come in this fixed order; the Construction title depends on whether the command takes
  // --no-round.
  const struct {
    OptionGroup group;
    const char* title;
  } groups[] = {
      {OptionGroup::Input, "What to compute:"},
      {OptionGroup::Construction, findOption(command, "--no-round")
                                      ? "Construction (conventions A and B on by default):"
                                      : "Construction (convention A on by default):"},
      {OptionGroup::Uncertainty,
       "Systematic uncertainties (none by default):"},
      {OptionGroup::Output, "Output:"}};
  for (const auto& group : groups) {
    std::string lines;
    for (const OptionSpec& spec : optionTable()) {
      // Within a group, options keep their order in the option table.
      if ((spec.commands & commandBit(command)) == 0 || spec.group != group.group) continue;
      lines += optionLines(spec);
    }
    // A group with no option for this command is left out, title and all.
    if (!lines.empty()) text += "\n" + std::string(group.title) + "\n" + lines;
  }
  if (gaussian) text += gaussianOptions(command, *gaussian);
  text += "\n" + std::string(kLists);
  if (findOption(command, "--cl")) text += kLevels;
  text += "\nExamples:\n" + std::string(about.examples);
  if (gaussian) text += textOf(*gaussian).examples;
  return text + "\n" + std::string(kExitStatus);
}

}  // namespace fctable
