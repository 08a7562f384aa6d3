#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calculator_layout.h"
#include "decimal_text.h"
#include "number_list.h"
#include "option_table.h"

namespace fctable {
namespace {

constexpr double kMaxBackground = 1000.0;
constexpr double kMaxMu = 1000.0;
constexpr int kMaxCount = 10000;
// Probability sums carry about 1e-15 of rounding; a level must stand clear.
constexpr double kMaxLevel = 1.0 - 1e-9;
constexpr unsigned kMaxThreads = 256;
constexpr int kMaxDigits = 12;
constexpr double kMaxEfficiency = 1000.0;

// Defaults that are lists.
constexpr std::string_view kAccuracyGrid = "0:15:0.01,15.1:100:0.1";
constexpr std::string_view kBeltMus = "0:15:0.5";
constexpr std::string_view kCoverageMus = "0:10:0.5";

// The options a command cannot run without.
std::vector<std::string_view> requiredOptions(Command command) {
  switch (command) {
    case Command::Sensitivity:
      return {"--b"};
    case Command::Interval:
      return {"--n", "--b"};
    case Command::Belt:
    case Command::Coverage:
      return {"--b", "--cl"};
    case Command::Table:
    case Command::Accuracy:
      break;
  }
  return {};
}

std::optional<Command> commandNamed(std::string_view name) {
  for (const Command command : kCommands) {
    if (commandName(command) == name) return command;
  }
  return std::nullopt;
}

// An argument as it can be typed again in a suggested command line.
std::string typed(const std::string& arg) {
  const bool plain = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("_.,:%=/+-").find(c) != std::string_view::npos;
  });
  if (plain) return arg;
  std::string quoted = "\"";
  for (const char c : arg) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string commandLine(std::string_view command, const std::vector<std::string>& args) {
  std::string line = "fc-table " + std::string(command);
  for (const std::string& arg : args) line += " " + typed(arg);
  return line;
}

std::string seeHelp(Command command) {
  return "see 'fc-table " + std::string(commandName(command)) + " --help'";
}

std::string listOf(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  }
  return text;
}

// The option an argument names: "--b=3" and "--b" name --b, "-j4" names -j.
std::string optionName(const std::string& arg) {
  if (arg.starts_with("--")) return arg.substr(0, arg.find('='));
  if (arg.size() > 2 && arg[0] == '-') return arg.substr(0, 2);
  return arg;
}

// The option with this name in any command.
const OptionSpec* anyOption(std::string_view name) {
  for (const Command command : kCommands) {
    if (const OptionSpec* spec = findOption(command, name)) return spec;
  }
  return nullptr;
}

// The arguments that `target` takes, in order, with their values; a line
// suggested with them runs unless a required option is missing, which is
// added with its example value.
std::vector<std::string> argumentsFor(Command target, const std::vector<std::string>& args) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::string name = optionName(arg);
    const OptionSpec* spec = anyOption(name);
    const bool valueFollows = spec && spec->value && name == arg && i + 1 < args.size();
    if (spec && findOption(target, name)) {
      kept.push_back(arg);
      if (valueFollows) kept.push_back(args[i + 1]);
    }
    if (valueFollows) ++i;
  }
  for (const std::string_view required : requiredOptions(target)) {
    const OptionSpec* spec = findOption(target, required);
    bool given = false;
    for (const std::string& arg : kept)
      given = given || findOption(target, optionName(arg)) == spec;
    if (!given) {
      // Suggested in place of a table, sensitivities get the table's rows.
      kept.emplace_back(required);
      kept.emplace_back(target == Command::Sensitivity && required == "--b" ? "0:4:0.5,5:15"
                                                                            : spec->example);
    }
  }
  return kept;
}

// The values given to the options of one command, as typed.
class GivenOptions {
 public:
  GivenOptions(Command command, std::vector<std::string> args)
      : command_(command), args_(std::move(args)) {}

  Command command() const { return command_; }
  const std::vector<std::string>& args() const { return args_; }

  void add(const OptionSpec& spec, CLI::Option* option) { options_[&spec] = option; }

  // The text of the option named (any of its names), or nothing when it is
  // not given. Throws UsageError when it is given twice or without a value.
  std::optional<std::string> value(std::string_view name) const {
    const OptionSpec* spec = findOption(command_, name);
    const CLI::Option* option = spec ? options_.at(spec) : nullptr;
    if (option == nullptr || option->count() == 0) return std::nullopt;
    const std::vector<std::string>& results = option->results();
    if (results.size() > 1) {
      throw UsageError("option " + std::string(name) + " is given " +
                       std::to_string(results.size()) +
                       " times; give it once, with a list such as " + std::string(name) + " 1,2");
    }
    if (results.empty() || results[0].empty()) {
      throw UsageError("option " + std::string(name) + " needs a value; " + seeHelp(command_));
    }
    return results[0];
  }

  bool flag(std::string_view name) const {
    const OptionSpec* spec = findOption(command_, name);
    const CLI::Option* option = spec ? options_.at(spec) : nullptr;
    if (option == nullptr || option->count() == 0) return false;
    for (const std::string& result : option->results()) {
      if (result != "true") {
        throw UsageError("option " + std::string(name) + " takes no value; " + seeHelp(command_));
      }
    }
    return true;
  }

 private:
  Command command_;
  std::vector<std::string> args_;
  std::map<const OptionSpec*, CLI::Option*> options_;
};

double numberOf(const std::string& text, std::string_view name) {
  const std::optional<double> value = parseNumber(text);
  if (!value) {
    throw UsageError("option " + std::string(name) + ": '" + text + "' is not a number");
  }
  return *value;
}

int wholeNumberOf(const std::string& text, std::string_view name, int lowest, int highest) {
  const double value = numberOf(text, name);
  if (value != std::floor(value) || value < lowest || value > highest) {
    throw UsageError("option " + std::string(name) + " needs a whole number from " +
                     std::to_string(lowest) + " to " + std::to_string(highest) + ", not '" + text +
                     "'; give e.g. " + std::string(name) + " " +
                     std::to_string(std::max(lowest, 1)));
  }
  return static_cast<int>(value);
}

template <typename Parse>
std::vector<double> listOf(const std::string& text, std::string_view name, Parse parse) {
  try {
    return parse(text);
  } catch (const std::invalid_argument& error) {
    throw UsageError("option " + std::string(name) + ": " + error.what() +
                     "; give numbers and ranges FIRST:LAST[:STEP], e.g. " + std::string(name) +
                     (name == "--cl" ? " 68.27%,90%" : " 0.5,1:3:0.5"));
  }
}

// Repeated values are refused: each is a row of the result, and a repeat
// is more likely a slip (two ranges that overlap) than meant.
template <typename Value>
void checkDistinct(const std::vector<Value>& values, std::string_view name) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (values[i] == values[j]) {
        throw UsageError("option " + std::string(name) + " gives " + shortestDecimal(values[i]) +
                         " twice; give each value once (ranges that meet share their end)");
      }
    }
  }
}

void checkRange(std::vector<double>& values, double highest, const char* what) {
  for (double& value : values) {
    if (value < 0.0 || value > highest) {
      throw UsageError(std::string(what) + " " + shortestDecimal(value) + " is outside 0 to " +
                       shortestDecimal(highest) + "; give values from 0 to " +
                       shortestDecimal(highest));
    }
    value += 0.0;  // -0 becomes 0, and is written so
  }
}

void checkLevels(const std::vector<double>& levels) {
  for (const double level : levels) {
    if (!(level > 0.0 && level <= kMaxLevel)) {
      throw UsageError("confidence level " + shortestDecimal(level) + " (" + percentText(level) +
                       ") is outside (0, 1); give e.g. --cl 0.9, 90% or 90");
    }
  }
  checkDistinct(levels, "--cl");
}

OutputFormat formatOf(const std::string& text) {
  if (text == "text") return OutputFormat::Text;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "json") return OutputFormat::Json;
  throw UsageError("unknown format '" + text + "'; give --format text, csv or json");
}

WindowReading readingOf(const std::string& text) {
  if (text == "grid") return WindowReading::Grid;
  if (text == "sup") return WindowReading::Supremum;
  throw UsageError("unknown reading '" + text + "' of convention A; give --monotone grid or sup");
}

// A relative width: a number from 0 to 1, or a percentage "20%".
double relativeWidthOf(const std::string& text, std::string_view name) {
  const bool percent = text.ends_with('%');
  const std::optional<double> value =
      parseNumber(percent ? text.substr(0, text.size() - 1) : text);
  const double width = value ? (percent ? *value / 100.0 : *value) : -1.0;
  if (!(width >= 0.0 && width <= 1.0)) {
    throw UsageError("option " + std::string(name) + " needs a relative uncertainty from 0 to 1 " +
                     "or 0% to 100%, not '" + text + "'; give e.g. " + std::string(name) +
                     " 0.2 or " + std::string(name) + " 20%");
  }
  return width + 0.0;
}

UncertaintyShape shapeOf(const std::string& text) {
  if (text == "gauss") return UncertaintyShape::Gauss;
  if (text == "lognormal") return UncertaintyShape::LogNormal;
  throw UsageError("unknown shape '" + text + "'; give --uncertainty-shape gauss or lognormal");
}

Ordering orderingOf(const std::string& text) {
  if (text == "hill") return Ordering::Hill;
  if (text == "conrad") return Ordering::Conrad;
  throw UsageError("unknown ordering '" + text + "'; give --ordering hill or conrad");
}

void readUncertainties(const GivenOptions& given, Uncertainties& uncertainties) {
  if (const auto width = given.value("--efficiency-uncertainty")) {
    uncertainties.efficiencyWidth = relativeWidthOf(*width, "--efficiency-uncertainty");
  }
  if (const auto width = given.value("--background-uncertainty")) {
    uncertainties.backgroundWidth = relativeWidthOf(*width, "--background-uncertainty");
  }
  if (const auto efficiency = given.value("--efficiency")) {
    uncertainties.efficiency = numberOf(*efficiency, "--efficiency");
    if (!(uncertainties.efficiency > 0.0 && uncertainties.efficiency <= kMaxEfficiency)) {
      throw UsageError("option --efficiency needs a nominal efficiency above 0 and up to " +
                       shortestDecimal(kMaxEfficiency) + ", not '" + *efficiency +
                       "'; give e.g. --efficiency 0.8");
    }
  }
  if (const auto shape = given.value("--uncertainty-shape")) {
    uncertainties.shape = shapeOf(*shape);
    if (uncertainties.shape == UncertaintyShape::LogNormal && uncertainties.known()) {
      throw UsageError(
          "a log-normal uncertainty needs a width above 0 (one of width 0 is not defined); give "
          "e.g. --background-uncertainty 20%");
    }
  }
  if (const auto ordering = given.value("--ordering")) uncertainties.ordering = orderingOf(*ordering);
}

// Why a table of these backgrounds cannot be written in the calculator's
// layout, and what to type for them.
void checkCalculatorTable(const Options& options, const GivenOptions& given) {
  const std::string elsewhere =
      "; for average upper limits at any backgrounds type '" +
      commandLine("sensitivity", argumentsFor(Command::Sensitivity, given.args())) + "'";
  switch (calculatorLayoutMismatch(options.backgrounds, options.levels)) {
    case LayoutMismatch::None:
      return;
    case LayoutMismatch::RowCount:
      throw UsageError("a calculator table needs exactly 20 backgrounds, not " +
                       std::to_string(options.backgrounds.size()) + elsewhere);
    case LayoutMismatch::Levels:
      break;
    case LayoutMismatch::NotIncreasing:
      throw UsageError("a calculator table needs increasing backgrounds" + elsewhere);
  }
  throw UsageError("a calculator table has the levels 0.6827,0.90,0.95,0.99" + elsewhere);
}

// The message for an argument the command does not take.
std::string unknownArgument(const GivenOptions& given, const std::string& arg) {
  const Command command = given.command();
  if (commandNamed(arg) && !arg.starts_with('-')) {
    return "give one command, not " + std::string(commandName(command)) + " and " + arg;
  }
  if (!arg.starts_with('-') || arg == "-") {
    return "unexpected argument '" + arg + "' (" + std::string(commandName(command)) +
           " takes options only); " + seeHelp(command);
  }
  const std::string name = optionName(arg);
  // The options of the earlier fc-table, which are commands now.
  if (command == Command::Table && name == "--limits") {
    return "--limits is now the command interval; type '" +
           commandLine("interval", argumentsFor(Command::Interval, given.args())) + "'";
  }
  if (command == Command::Table && name == "--accuracy") {
    return "--accuracy is now the command accuracy; type '" +
           commandLine("accuracy", argumentsFor(Command::Accuracy, given.args())) + "'";
  }
  std::vector<std::string> owners;
  for (const Command other : kCommands) {
    if (findOption(other, name)) owners.emplace_back(commandName(other));
  }
  if (owners.empty()) return "unknown option '" + name + "'; " + seeHelp(command);
  std::string message = name + " is not an option of " + std::string(commandName(command)) +
                        " (it is one of " + listOf(owners) + ")";
  if (command == Command::Table && findOption(Command::Sensitivity, name)) {
    return message + "; for any backgrounds, levels and formats type '" +
           commandLine("sensitivity", argumentsFor(Command::Sensitivity, given.args())) + "'";
  }
  return message + "; " + seeHelp(command);
}

Options optionsOf(const GivenOptions& given) {
  const Command command = given.command();
  Options options;
  options.command = command;
  options.threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMaxThreads);

  std::vector<std::string> missing;
  for (const std::string_view name : requiredOptions(command)) {
    if (!given.value(name)) missing.emplace_back(name);
  }
  if (!missing.empty()) {
    std::vector<std::string> suggested = given.args();
    for (const std::string& name : missing) {
      suggested.push_back(name);
      suggested.emplace_back(findOption(command, name)->example);
    }
    throw UsageError(std::string(commandName(command)) + " needs " + listOf(missing) + "; try '" +
                     commandLine(commandName(command), suggested) + "'");
  }

  // What is computed.
  const std::optional<std::string> backgrounds = given.value("--b");
  switch (command) {
    case Command::Table:
      options.backgrounds =
          backgrounds ? listOf(*backgrounds, "--backgrounds", parseNumberList)
                      : std::vector<double>(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
      break;
    case Command::Accuracy:
      options.backgrounds =
          listOf(backgrounds.value_or(std::string(kAccuracyGrid)), "--b", parseNumberList);
      break;
    default:
      options.backgrounds = listOf(*backgrounds, "--b", parseNumberList);
  }
  checkRange(options.backgrounds, kMaxBackground, "background");
  checkDistinct(options.backgrounds, "--b");

  const std::optional<std::string> levels = given.value("--cl");
  if (levels) {
    options.levels = listOf(*levels, "--cl", parseLevelList);
  } else if (command == Command::Interval) {
    options.levels = {0.9};
  } else {
    options.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());
  }
  checkLevels(options.levels);

  if (const std::optional<std::string> counts = given.value("--n")) {
    for (const double count : listOf(*counts, "--n", parseNumberList)) {
      if (count != std::floor(count) || count < 0 || count > kMaxCount) {
        throw UsageError("count " + shortestDecimal(count) + " is not a whole number from 0 to " +
                         std::to_string(kMaxCount) + "; give counts such as --n 0:20");
      }
      options.counts.push_back(static_cast<int>(count));
    }
    checkDistinct(options.counts, "--n");
  }
  if (command == Command::Belt || command == Command::Coverage) {
    options.mus = listOf(given.value("--mu").value_or(
                             std::string(command == Command::Belt ? kBeltMus : kCoverageMus)),
                         "--mu", parseNumberList);
    checkRange(options.mus, kMaxMu, "signal mean");
    checkDistinct(options.mus, "--mu");
    const std::string name(commandName(command));
    for (const auto& [count, what] : {std::pair{options.backgrounds.size(), "background"},
                                      std::pair{options.levels.size(), "confidence level"}}) {
      if (count == 1) continue;
      throw UsageError(name + " takes one " + what + ", not " + std::to_string(count) + "; run '" +
                       commandLine(name, {"--b", "3", "--cl", "90%"}) + "' once for each");
    }
  }
  if (const std::optional<std::string> table = given.value("--table")) options.tablePath = table;

  // How it is computed.
  if (given.flag("--plain")) {
    options.conventions.nonIncreasing = false;
    options.conventions.roundLimits = false;
  }
  if (given.flag("--no-monotone")) options.conventions.nonIncreasing = false;
  if (given.flag("--no-round")) options.conventions.roundLimits = false;
  if (const std::optional<std::string> step = given.value("--b-step")) {
    options.conventions.backgroundStep = numberOf(*step, "--b-step");
    if (!(options.conventions.backgroundStep >= 1e-4 &&
          options.conventions.backgroundStep <= 1.0)) {
      throw UsageError("option --b-step needs a step from 0.0001 to 1, not '" + *step +
                       "'; give e.g. --b-step 0.002");
    }
  }
  if (const std::optional<std::string> reading = given.value("--monotone")) {
    options.conventions.reading = readingOf(*reading);
  }
  readUncertainties(given, options.uncertainties);
  if (const std::optional<std::string> threads = given.value("-j")) {
    options.threads =
        static_cast<unsigned>(wholeNumberOf(*threads, "-j", 1, static_cast<int>(kMaxThreads)));
  }

  // Where it goes, and how it is written.
  if (const std::optional<std::string> format = given.value("--format"))
    options.format = formatOf(*format);
  options.digits = command == Command::Belt || command == Command::Coverage ? 4 : 2;
  if (const std::optional<std::string> digits = given.value("--digits")) {
    options.digits = wholeNumberOf(*digits, "--digits", 0, kMaxDigits);
  }
  options.outputPath = given.value("-o");
  options.plotPath = given.value("--plot");
  if (options.plotPath) {
    std::string lower = *options.plotPath;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!lower.ends_with(".svg")) {
      throw UsageError(
          "the plot is SVG: give a file name ending in .svg, such as --plot plot.svg "
          "(rsvg-convert turns it into PNG)");
    }
    if (options.plotPath == options.outputPath) {
      throw UsageError("--plot and -o name the same file; give each its own");
    }
  }
  if (command == Command::Table) checkCalculatorTable(options, given);
  return options;
}

}  // namespace

std::string_view commandName(Command command) {
  switch (command) {
    case Command::Table:
      return "table";
    case Command::Sensitivity:
      return "sensitivity";
    case Command::Interval:
      return "interval";
    case Command::Belt:
      return "belt";
    case Command::Coverage:
      return "coverage";
    case Command::Accuracy:
      return "accuracy";
  }
  return "table";
}

Options parseOptions(std::span<const char* const> args) {
  std::vector<std::string> words(args.begin(), args.end());
  // Without a command, the options are those of table.
  if (words.empty() || (words[0].starts_with('-') && words[0] != "-h" && words[0] != "--help" &&
                        words[0] != "--version")) {
    words.insert(words.begin(), "table");
  }
  if (!words[0].starts_with('-') && !commandNamed(words[0])) {
    throw UsageError(
        "unknown command '" + words[0] +
        "'; the commands are table, sensitivity, interval, belt, coverage and accuracy "
        "(see 'fc-table --help')");
  }

  CLI::App app("fc-table");
  app.set_help_flag();
  app.allow_extras();
  app.require_subcommand(0, 1);
  CLI::Option* help = app.add_flag("-h,--help");
  CLI::Option* version = app.add_flag("--version");
  std::map<Command, CLI::App*> commands;
  std::vector<GivenOptions> given;
  given.reserve(std::size(kCommands));
  for (const Command command : kCommands) {
    CLI::App* sub = app.add_subcommand(std::string(commandName(command)));
    sub->set_help_flag();
    sub->allow_extras();
    commands[command] = sub;
    given.emplace_back(command, std::vector<std::string>(words.begin() + 1, words.end()));
    for (const OptionSpec& spec : optionTable()) {
      if ((spec.commands & commandBit(command)) == 0) continue;
      CLI::Option* option = spec.value ? sub->add_option(spec.names)
                                             ->expected(0, 1)
                                             ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                       : sub->add_flag(spec.names);
      given.back().add(spec, option);
    }
  }
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    throw UsageError(std::string(error.what()) + "; see 'fc-table --help'");
  }

  Options options;
  if (help->count() > 0 || version->count() > 0) {
    if (!app.remaining().empty()) {
      throw UsageError("unexpected argument '" + app.remaining().front() +
                       "'; see 'fc-table --help'");
    }
    options.topHelp = help->count() > 0;
    options.help = options.topHelp;
    options.version = !options.topHelp;
    return options;
  }
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    const Command command = kCommands[i];
    CLI::App* sub = commands[command];
    if (!sub->parsed()) continue;
    if (findOption(command, "-h") && given[i].flag("-h")) {
      options.command = command;
      options.help = true;
      return options;
    }
    if (!sub->remaining().empty())
      throw UsageError(unknownArgument(given[i], sub->remaining().front()));
    return optionsOf(given[i]);
  }
  throw UsageError("no command given; see 'fc-table --help'");
}

}  // namespace fctable
