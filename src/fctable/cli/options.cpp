/*
 * Reads fc-table's command line into Options. parseOptions picks the command (table when the line
 * starts with an option), declares its options and its Gaussian counterpart's on a CLI11 app, and
 * parses. modelChosen then chooses the Poisson or the Gaussian model by whether the Gaussian usage
 * line's first option was given. optionsOf checks the required options, lets each OptionSpec row's
 * read function fill Options in table order, and calls checkTogether on the combination.
 * GivenOptions ties each row to its shared CLI::Option, so repeats, missing values and values on
 * flags are refused in fc-table's own words, often with a suggested command line from argumentsFor
 * and commandLine.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calculator_layout.h"
#include "decimal_text.h"
#include "gaussian_options.h"
#include "interval_pairs.h"
#include "option_table.h"
#include "option_values.h"
#include "series_style.h"

namespace fctable {
namespace {

std::optional<Command> commandNamed(std::string_view name) {
  // Only typed commands are searched, so a Gaussian command is never returned; it shares its name
  // with the typed command.
  for (const Command command : kCommands) {
    if (commandName(command) == name) return command;
  }
  return std::nullopt;
}

// An argument as it can be typed again in a suggested command line.
std::string typed(const std::string& arg) {
  // An argument made only of letters, digits and _.,:%=/+- is left bare.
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

// The option an argument names: "--b=3" and "--b" name --b, "-j4" names -j.
std::string optionName(const std::string& arg) {
  // "--b=3" gives "--b"; a long option without = is returned whole.
  if (arg.starts_with("--")) return arg.substr(0, arg.find('='));
  // "-j4" gives "-j", while "-j" and words that are not options come back unchanged.
  if (arg.size() > 2 && arg[0] == '-') return arg.substr(0, 2);
  return arg;
}

// The option with this name in any command.
const OptionSpec* anyOption(std::string_view name) {
  // Typed commands are searched before Gaussian ones, and the first row found wins; callers use it
  // to learn whether the name takes a value.
  for (const Command command : kCommands) {
    if (const OptionSpec* spec = findOption(command, name)) return spec;
  }
  for (const Command command : kGaussianCommands) {
    if (const OptionSpec* spec = findOption(command, name)) return spec;
  }
  return nullptr;
}

// The value a suggested line gives a required option the user left out:
// its example, and for sensitivities suggested in place of a table, the
// table's rows.
std::string suggestedValue(Command target, const OptionSpec& spec) {
  // The table's --b row must exist, because rows is dereferenced for sensitivity's --b.
  const OptionSpec* rows = findOption(Command::Table, "--b");
  // The row is compared by address, so only sensitivity's own --b row is matched.
  if (target == Command::Sensitivity && &spec == findOption(target, "--b")) {
    return rows->defaultValue;
  }
  return spec.example;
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
    // A value follows only when the option takes one, was typed without = or an attached short
    // value, and is not the last word. {"--b","3","-j4"} keeps --b with 3, and -j4 alone.
    const bool valueFollows = spec && spec->value && name == arg && i + 1 < args.size();
    if (spec && findOption(target, name)) {
      kept.push_back(arg);
      if (valueFollows) kept.push_back(args[i + 1]);
    }
    // The value is skipped even when its option is dropped, so it is never mistaken for an option
    // of its own.
    if (valueFollows) ++i;
  }
  for (const OptionSpec* required : requiredOptions(target)) {
    bool given = false;
    for (const std::string& arg : kept)
      given = given || findOption(target, optionName(arg)) == required;
    if (!given) {
      kept.emplace_back(messageName(*required));
      kept.push_back(suggestedValue(target, *required));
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

  // The row's address is the key, so each row needs add() before given, value or flag; map::at
  // throws std::out_of_range for a row never added.
  void add(const OptionSpec& spec, CLI::Option* option) { options_[&spec] = option; }

  // Whether the option is given, with a value or not.
  bool given(const OptionSpec& spec) const { return options_.at(&spec)->count() > 0; }

  // The text given to the option, or nothing when it is not given. Throws
  // UsageError when it is given twice or without a value.
  std::optional<std::string> value(const OptionSpec& spec) const {
    const CLI::Option* option = options_.at(&spec);
    if (option->count() == 0) return std::nullopt;
    const std::string name(messageName(spec));
    const std::vector<std::string>& results = option->results();
    // Options are declared with TakeAll, so every occurrence is one result. "--b 1 --b 2" gives
    // two results and is refused, with a comma-list hint when the value is a LIST.
    if (results.size() > 1) {
      const bool list = std::string_view(spec.value) == "LIST";
      throw UsageError("option " + name + " is given " + std::to_string(results.size()) +
                       " times; give it once" +
                       (list ? ", with a list such as " + name + " 1,2" : std::string()));
    }
    // Options are declared with expected(0, 1), so an option can end without a value; an empty
    // result list and an empty string both count as no value.
    if (results.empty() || results[0].empty()) {
      throw UsageError("option " + name + " needs a value; " + seeHelp(command_));
    }
    return results[0];
  }

  bool flag(const OptionSpec& spec) const {
    const CLI::Option* option = options_.at(&spec);
    if (option->count() == 0) return false;
    for (const std::string& result : option->results()) {
      // Any result other than "true" is taken as a value typed to the flag and refused.
      if (result != "true") {
        throw UsageError("option " + std::string(messageName(spec)) + " takes no value; " +
                         seeHelp(command_));
      }
    }
    return true;
  }

 private:
  Command command_;
  // All words after the command, the same for both models of a command; argumentsFor and
  // modelChosen read them again.
  std::vector<std::string> args_;
  // Several rows, from the two models of one command, may share one CLI::Option here.
  std::map<const OptionSpec*, CLI::Option*> options_;
};

// Why a table of these backgrounds cannot be written in the calculator's
// layout, and what to type for them.
void checkCalculatorTable(const Options& options, const GivenOptions& given) {
  // The suggested sensitivity line is built before the switch, from the arguments sensitivity
  // would also take.
  const std::string elsewhere =
      "; for average upper limits at any backgrounds type '" +
      commandLine("sensitivity", argumentsFor(Command::Sensitivity, given.args())) + "'";
  switch (calculatorLayoutMismatch(options.backgrounds, options.levels)) {
    case LayoutMismatch::None:
      return;
    case LayoutMismatch::RowCount:
      throw UsageError("a calculator table needs exactly " + std::to_string(kCalculatorRows) +
                       " backgrounds, not " + std::to_string(options.backgrounds.size()) +
                       elsewhere);
    case LayoutMismatch::Levels:
      // A level mismatch breaks out of the switch to the final throw, which lists the calculator's
      // levels.
      break;
    case LayoutMismatch::NotIncreasing:
      throw UsageError("a calculator table needs increasing backgrounds" + elsewhere);
  }
  throw UsageError("a calculator table has the levels 0.6827,0.90,0.95,0.99" + elsewhere);
}

// The message for an argument the command does not take.
std::string unknownArgument(const GivenOptions& given, const std::string& arg) {
  const Command command = given.command();
  // A command word typed after the command, as in "table interval", gets its own message.
  if (commandNamed(arg) && !arg.starts_with('-')) {
    return "give one command, not " + std::string(commandName(command)) + " and " + arg;
  }
  // A word that is not an option, or a lone "-", is refused because commands take options only.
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
  // Each typed command that takes the name, itself or through its Gaussian command, is listed once
  // under its typed name.
  std::vector<std::string_view> owners;
  for (const Command other : kCommands) {
    const std::optional<Command> gaussian = gaussianCommandOf(other);
    if (findOption(other, name) || (gaussian && findOption(*gaussian, name))) {
      owners.push_back(commandName(other));
    }
  }
  if (owners.empty()) return "unknown option '" + name + "'; " + seeHelp(command);
  std::string message = name + " is not an option of " + std::string(commandName(command)) +
                        " (it is one of " + listedWords(owners, "and") + ")";
  // For table, an option of sensitivity also brings a full sensitivity line built from the typed
  // arguments.
  if (command == Command::Table && findOption(Command::Sensitivity, name)) {
    return message + "; for any backgrounds, levels and formats type '" +
           commandLine("sensitivity", argumentsFor(Command::Sensitivity, given.args())) + "'";
  }
  return message + "; " + seeHelp(command);
}

// What the options, each valid alone, cannot be together.
void checkTogether(const Options& options, const GivenOptions& given) {
  const Command command = given.command();
  // When uncertainties.known() is false, every background above kMaxUncertainBackground is
  // refused; the first one found is quoted in the message.
  if (!options.uncertainties.known()) {
    for (const double background : options.backgrounds) {
      if (background > kMaxUncertainBackground) {
        throw UsageError("with an uncertainty the background is at most 1000 (" +
                         printed("%.15g", background) + " given); without one it reaches 1000000");
      }
    }
  }
  if (command == Command::Belt || command == Command::Coverage) {
    const std::string name(commandName(command));
    const OptionSpec& background = *findOption(command, "--b");
    const OptionSpec& level = *findOption(command, "--cl");
    // Backgrounds are checked before levels. A count of 0 is refused just like one above 1, and
    // the suggested line uses both rows' examples.
    for (const auto& [count, spec] : {std::pair{options.backgrounds.size(), &background},
                                      std::pair{options.levels.size(), &level}}) {
      if (count == 1) continue;
      const std::vector<std::string> once = {std::string(messageName(background)),
                                             background.example, std::string(messageName(level)),
                                             level.example};
      throw UsageError(name + " takes one " + spec->what + ", not " + std::to_string(count) +
                       "; run '" + commandLine(name, once) + "' once for each");
    }
  }
  // A log-normal shape together with known() is refused, and the advice gives the example of
  // --background-uncertainty.
  if (options.uncertainties.shape == UncertaintyShape::LogNormal &&
      options.uncertainties.known()) {
    const OptionSpec& width = *findOption(command, "--background-uncertainty");
    throw UsageError(
        "a log-normal uncertainty needs a width above 0 (one of width 0 is not defined); give "
        "e.g. " +
        std::string(messageName(width)) + " " + width.example);
  }
  // The optionals compare equal only when both hold the same text; the first test leaves out the
  // case of neither being given.
  if (options.plotPath && options.plotPath == options.outputPath) {
    throw UsageError("--plot and -o name the same file; give each its own");
  }
  // A plot tells its series (each background and level) apart only so far.
  if (options.plotPath && (command == Command::Sensitivity || command == Command::Interval)) {
    // Interval draws one series per level and background, sensitivity one per level: 3 levels and
    // 4 backgrounds make 12 series for interval, 3 for sensitivity.
    const std::size_t series =
        options.levels.size() * (command == Command::Interval ? options.backgrounds.size() : 1);
    if (series > kDistinctSeries) {
      throw UsageError("a plot tells at most " + std::to_string(kDistinctSeries) +
                       " series apart (each background and level); this one would draw " +
                       std::to_string(series) + ": give fewer, or leave out --plot");
    }
  }
  // The calculator layout is checked only for table, and the pairs checks only when --pairs is
  // given; the Gaussian checks run for every command.
  if (command == Command::Table) checkCalculatorTable(options, given);
  if (options.pairsPath) checkPairsOptions(options);
  checkGaussianOptions(options);
}

// The Gaussian measurement's command when the first option of its usage
// line (--x, --gaussian) is given, the count's otherwise. Throws UsageError
// for an option that only the other takes.
const GivenOptions& modelChosen(const GivenOptions& count, const GivenOptions& gaussian) {
  // The first option of the Gaussian usage line decides the model, so that list must not be empty.
  const OptionSpec& selector = *usageOptions(gaussian.command()).front();
  const bool isGaussian = gaussian.given(selector);
  const GivenOptions& chosen = isGaussian ? gaussian : count;
  const Command other = isGaussian ? count.command() : gaussian.command();
  const std::string selects(messageName(selector));
  for (const std::string& arg : chosen.args()) {
    const std::string name = optionName(arg);
    // Names that both models take, and names the other model does not take, pass; only an option
    // of the other model alone is refused.
    if (!findOption(other, name) || findOption(chosen.command(), name)) continue;
    throw UsageError(isGaussian ? name + " is an option of the Poisson count, not of a Gaussian "
                                         "measurement (" + selects + "); " +
                                      seeHelp(count.command())
                                : name + " is an option of a Gaussian measurement, which " +
                                      selects + " selects; " + seeHelp(count.command()));
  }
  return chosen;
}

// One worker thread per core, within the bounds of -j.
unsigned threadsPerCore() {
  const Bounds& bounds = *findOption(Command::Table, "-j")->bounds;
  // hardware_concurrency returns 0 when it cannot tell; the clamp lifts that to the -j row's
  // lowest bound.
  return std::clamp(std::thread::hardware_concurrency(), static_cast<unsigned>(bounds.lowest),
                    static_cast<unsigned>(bounds.highest));
}

Options optionsOf(const GivenOptions& given) {
  const Command command = given.command();
  Options options;
  options.command = command;
  // These defaults hold until a row's read function sets the value, so without --cl the
  // calculator's levels stay.
  options.threads = threadsPerCore();
  // Without --cl, the calculator's levels.
  options.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());

  std::vector<std::string_view> missing;
  std::vector<std::string> suggested = given.args();
  const OptionSpec* pairs = findOption(command, "--pairs");
  // A command without a --pairs row never counts as given pairs; value() may already throw here
  // for a repeated --pairs.
  const bool withPairs = pairs != nullptr && given.value(*pairs).has_value();
  for (const OptionSpec* required : requiredOptions(command)) {
    // A required row with a value needs that value, and a required flag must be given.
    if (required->value ? given.value(*required).has_value() : given.flag(*required)) continue;
    // With --pairs, the rows that givenByPairs covers are not required.
    if (withPairs && givenByPairs(*required)) continue;
    missing.push_back(messageName(*required));
    suggested.emplace_back(messageName(*required));
    suggested.emplace_back(required->example);
  }
  // All missing options are named in one message, and the suggested line appends each with its
  // example.
  if (!missing.empty()) {
    throw UsageError(std::string(commandName(command)) + " needs " +
                     listedWords(missing, "and") + "; try '" +
                     commandLine(commandName(command), suggested) + "'");
  }

  // Each option in the order of the table, given or by default.
  for (const OptionSpec& spec : optionTable()) {
    // Rows of other commands, and rows without a read function, are skipped.
    if ((spec.commands & commandBit(command)) == 0 || spec.read == nullptr) continue;
    if (spec.value == nullptr) {
      // A flag is read, with empty text, only when given.
      if (given.flag(spec)) spec.read(spec, {}, options);
    } else if (const std::optional<std::string> text = given.value(spec)) {
      spec.read(spec, *text, options);
    } else if (spec.defaultValue) {
      spec.read(spec, spec.defaultValue, options);
    }
  }
  // Each option has passed on its own; only their combination is checked now.
  checkTogether(options, given);
  return options;
}

}  // namespace

std::optional<Command> gaussianCommandOf(Command command) {
  switch (command) {
    case Command::Interval:
      return Command::GaussianInterval;
    case Command::Belt:
      return Command::GaussianBelt;
    case Command::Coverage:
      return Command::GaussianCoverage;
    default:
      return std::nullopt;
  }
}

// Gaussian commands return the name of their typed command, so messages use the word the user
// typed.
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
    case Command::GaussianInterval:
      return "interval";
    case Command::GaussianBelt:
      return "belt";
    case Command::GaussianCoverage:
      return "coverage";
  }
  // Reached only for a value outside the enumerators.
  return "table";
}

Options parseOptions(std::span<const char* const> args) {
  std::vector<std::string> words(args.begin(), args.end());
  // Without a command, the options are those of table.
  if (words.empty() || (words[0].starts_with('-') && words[0] != "-h" && words[0] != "--help" &&
                        words[0] != "--version")) {
    // "--b 3" becomes "table --b 3", and an empty line becomes "table"; -h, --help and --version
    // stay fc-table's own.
    words.insert(words.begin(), "table");
  }
  // The first word is now either an option (-h, --help or --version) or a command; anything else
  // is refused with the list of commands.
  if (!words[0].starts_with('-') && !commandNamed(words[0])) {
    std::vector<std::string_view> names;
    for (const Command command : kCommands) names.push_back(commandName(command));
    throw UsageError("unknown command '" + words[0] + "'; the commands are " +
                     listedWords(names, "and") + " (see 'fc-table --help')");
  }

  CLI::App app("fc-table");
  // set_help_flag() with no name removes CLI11's built-in help; -h and --help are declared below,
  // and each command's -h is a row of the table.
  app.set_help_flag();
  // Words CLI11 does not know stay in remaining(), so they can be refused below in fc-table's own
  // words.
  app.allow_extras();
  app.require_subcommand(0, 1);
  CLI::Option* help = app.add_flag("-h,--help");
  CLI::Option* version = app.add_flag("--version");
  std::map<Command, CLI::App*> commands;
  std::map<Command, GivenOptions> given;
  const std::vector<std::string> typedArgs(words.begin() + 1, words.end());
  // Only the command named first can be parsed, so only its options are
  // declared; before --help or --version, every command is.
  const std::optional<Command> named = commandNamed(words[0]);
  for (const Command command : kCommands) {
    // When a command is named, every other command is skipped; before --help or --version, all are
    // declared.
    if (named && command != *named) continue;
    CLI::App* sub = app.add_subcommand(std::string(commandName(command)));
    sub->set_help_flag();
    sub->allow_extras();
    commands[command] = sub;
    // The options of the command and of its Gaussian command, each name
    // once.
    std::map<std::string_view, CLI::Option*> added;
    std::vector<Command> models{command};
    if (const std::optional<Command> gaussian = gaussianCommandOf(command)) {
      models.push_back(*gaussian);
    }
    for (const Command model : models) {
      // Each model gets its own GivenOptions over the same typed arguments.
      GivenOptions& options = given.emplace(model, GivenOptions(model, typedArgs)).first->second;
      for (const OptionSpec& spec : optionTable()) {
        if ((spec.commands & commandBit(model)) == 0) continue;
        // The map is keyed by the names text, so a name that both models declare gets one
        // CLI::Option, and both GivenOptions see the same occurrences.
        CLI::Option*& option = added[spec.names];
        if (option == nullptr) {
          // expected(0, 1) with TakeAll makes CLI11 accept repeats and missing values, leaving
          // their refusal to GivenOptions::value.
          option = spec.value ? sub->add_option(spec.names)
                                    ->expected(0, 1)
                                    ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                              : sub->add_flag(spec.names);
        }
        options.add(spec, option);
      }
    }
  }
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    // CLI11's vector form of parse takes the words last first, hence the reversed copy.
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    throw UsageError(std::string(error.what()) + "; see 'fc-table --help'");
  }

  Options options;
  if (help->count() > 0 || version->count() > 0) {
    // With -h, --help or --version, any other word is refused.
    if (!app.remaining().empty()) {
      throw UsageError("unexpected argument '" + app.remaining().front() +
                       "'; see 'fc-table --help'");
    }
    options.topHelp = help->count() > 0;
    options.help = options.topHelp;
    // When both are given, help wins.
    options.version = !options.topHelp;
    return options;
  }
  for (const auto& [command, sub] : commands) {
    // At most one subcommand is parsed (require_subcommand(0, 1)), so this returns on the first
    // parsed one.
    if (!sub->parsed()) continue;
    const GivenOptions& typed = given.at(command);
    // A command's -h returns at once, before any other word is checked.
    if (typed.flag(*findOption(command, "-h"))) {
      options.command = command;
      options.help = true;
      return options;
    }
    if (!sub->remaining().empty())
      throw UsageError(unknownArgument(typed, sub->remaining().front()));
    // Words the command's parse hands back, those after "++", are refused
    // rather than dropped.
    if (!app.remaining().empty()) {
      const bool handedBack = std::find(words.begin(), words.end(), "++") != words.end();
      throw UsageError(unknownArgument(typed, handedBack ? "++" : app.remaining().front()));
    }
    const std::optional<Command> gaussian = gaussianCommandOf(command);
    // For interval, belt and coverage, the Gaussian model is taken when its selector is given.
    return optionsOf(gaussian ? modelChosen(typed, given.at(*gaussian)) : typed);
  }
  // Reached when no subcommand was parsed.
  throw UsageError("no command given; see 'fc-table --help'");
}

}  // namespace fctable
