#include "options.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <thread>

#include "calculator_layout.h"
#include "decimal_text.h"
#include "number_list.h"

namespace fctable {
namespace {

constexpr double kMaxBackground = 1000.0;
constexpr int kMaxCount = 10000;
// Probability sums carry about 1e-15 of rounding; a level must stand clear.
constexpr double kMaxLevel = 1.0 - 1e-9;
constexpr unsigned kMaxThreads = 256;
constexpr int kMaxDigits = 12;
// The backgrounds of the accuracy report: dense over the table, then on to 100.
constexpr std::string_view kAccuracyGrid = "0:15:0.01,15.1:100:0.1";

bool isNumberText(std::string_view text) { return parseNumber(text).has_value(); }

// Walks the arguments, handing out each option and its value.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<const char* const> args) : args_(args) {}

  bool next() {
    if (index_ >= args_.size()) return false;
    std::string_view arg = args_[index_++];
    inlineValue_.reset();
    if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      if (equals != std::string_view::npos) {
        inlineValue_ = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
      }
    } else if (arg.size() > 2 && arg[0] == '-' && !isNumberText(arg)) {
      // -j4, -oFILE: a short option with its value attached.
      inlineValue_ = arg.substr(2);
      arg = arg.substr(0, 2);
    }
    option_ = arg;
    return true;
  }

  std::string_view option() const { return option_; }

  std::string_view value() {
    if (inlineValue_) return *inlineValue_;
    if (index_ >= args_.size()) throw UsageError("option " + std::string(option_) + " needs a value");
    return args_[index_++];
  }

  void noValue() const {
    if (inlineValue_) throw UsageError("option " + std::string(option_) + " takes no value");
  }

 private:
  std::span<const char* const> args_;
  std::size_t index_ = 0;
  std::string_view option_;
  std::optional<std::string_view> inlineValue_;
};

double numberValue(ArgumentReader& reader) {
  const std::string_view text = reader.value();
  const std::optional<double> value = parseNumber(text);
  if (!value) {
    throw UsageError("option " + std::string(reader.option()) + ": '" + std::string(text) +
                     "' is not a number");
  }
  return *value;
}

int integerValue(ArgumentReader& reader, int lowest, int highest) {
  const double value = numberValue(reader);
  if (value != std::floor(value) || value < lowest || value > highest) {
    throw UsageError("option " + std::string(reader.option()) + " needs a whole number from " +
                     std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return static_cast<int>(value);
}

std::vector<double> listValue(ArgumentReader& reader) {
  try {
    return parseNumberList(reader.value());
  } catch (const std::invalid_argument& error) {
    throw UsageError("option " + std::string(reader.option()) + ": " + error.what());
  }
}

// A background from 0 to kMaxBackground; -0 becomes 0, so that it is
// written as 0.
void checkBackground(double& background) {
  if (background < 0.0 || background > kMaxBackground) {
    throw UsageError("background " + shortestDecimal(background) + " is outside 0 to " +
                     shortestDecimal(kMaxBackground));
  }
  background += 0.0;
}

void checkLevel(double level) {
  if (!(level > 0.0 && level <= kMaxLevel)) {
    throw UsageError("confidence level " + shortestDecimal(level) +
                     " is outside (0, 1) (at most 1 - 1e-9)");
  }
}

OutputFormat formatValue(ArgumentReader& reader) {
  const std::string_view text = reader.value();
  if (text == "table") return OutputFormat::Table;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "json") return OutputFormat::Json;
  throw UsageError("unknown format '" + std::string(text) + "' (use table, csv or json)");
}

// Why the table asked for cannot be written in the calculator's layout, said
// in terms of the options.
void checkCalculatorTable(const Options& options) {
  switch (calculatorLayoutMismatch(options.backgrounds, options.levels)) {
    case LayoutMismatch::None:
      return;
    case LayoutMismatch::RowCount:
      throw UsageError("a calculator table needs exactly 20 backgrounds, not " +
                       std::to_string(options.backgrounds.size()) + "; use --format csv or json");
    case LayoutMismatch::Levels:
      throw UsageError(
          "a calculator table needs the levels 0.6827,0.90,0.95,0.99; use --format csv or json");
    case LayoutMismatch::NotIncreasing:
      throw UsageError("a calculator table needs increasing backgrounds");
  }
}

}  // namespace

Options parseOptions(std::span<const char* const> args) {
  Options options;
  options.backgrounds.assign(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
  options.levels.assign(kCalculatorLevels.begin(), kCalculatorLevels.end());
  options.threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMaxThreads);
  bool countGiven = false;
  bool backgroundGiven = false;
  bool levelsGiven = false;
  bool backgroundsGiven = false;
  bool formatGiven = false;
  bool digitsGiven = false;

  ArgumentReader reader(args);
  while (reader.next()) {
    const std::string_view option = reader.option();
    if (option == "-h" || option == "--help") {
      reader.noValue();
      options.help = true;
    } else if (option == "-o" || option == "--output") {
      options.outputPath = std::string(reader.value());
    } else if (option == "--backgrounds") {
      options.backgrounds = listValue(reader);
      backgroundsGiven = true;
    } else if (option == "--cl") {
      options.levels = listValue(reader);
      levelsGiven = true;
    } else if (option == "--format") {
      options.format = formatValue(reader);
      formatGiven = true;
    } else if (option == "--digits") {
      options.digits = integerValue(reader, 0, kMaxDigits);
      digitsGiven = true;
    } else if (option == "--limits") {
      reader.noValue();
      options.limits = true;
    } else if (option == "--accuracy") {
      reader.noValue();
      options.accuracy = true;
    } else if (option == "--n") {
      options.count = integerValue(reader, 0, kMaxCount);
      countGiven = true;
    } else if (option == "--b") {
      options.background = numberValue(reader);
      backgroundGiven = true;
    } else if (option == "--plain") {
      reader.noValue();
      options.conventions.nonIncreasing = false;
      options.conventions.roundLimits = false;
    } else if (option == "--no-monotone") {
      reader.noValue();
      options.conventions.nonIncreasing = false;
    } else if (option == "--no-round") {
      reader.noValue();
      options.conventions.roundLimits = false;
    } else if (option == "--b-step") {
      options.conventions.backgroundStep = numberValue(reader);
      if (!(options.conventions.backgroundStep >= 1e-4 && options.conventions.backgroundStep <= 1.0)) {
        throw UsageError("option --b-step needs a step from 0.0001 to 1");
      }
    } else if (option == "--mu-step") {
      options.conventions.muStep = numberValue(reader);
      if (!(options.conventions.muStep >= 1e-5 && options.conventions.muStep <= 0.005)) {
        throw UsageError("option --mu-step needs a step from 0.00001 to 0.005");
      }
    } else if (option == "-j" || option == "--threads") {
      options.threads = static_cast<unsigned>(integerValue(reader, 1, static_cast<int>(kMaxThreads)));
    } else if (!option.starts_with('-') || option == "-") {
      throw UsageError("unexpected argument '" + std::string(option) +
                       "' (fc-table takes options only)");
    } else {
      throw UsageError("unknown option '" + std::string(option) + "'");
    }
  }
  if (options.help) return options;

  for (const double level : options.levels) checkLevel(level);
  if (options.limits && options.accuracy) throw UsageError("--limits and --accuracy exclude each other");
  if (options.limits) {
    if (!countGiven || !backgroundGiven || !levelsGiven) {
      throw UsageError("--limits needs --n, --b and --cl");
    }
    if (options.levels.size() != 1) throw UsageError("--limits takes one confidence level");
    if (backgroundsGiven || formatGiven) {
      throw UsageError("--backgrounds and --format do not apply to --limits");
    }
    checkBackground(options.background);
    return options;
  }
  if (countGiven || backgroundGiven) throw UsageError("--n and --b need --limits");
  if (options.accuracy) {
    if (formatGiven || digitsGiven) throw UsageError("--format and --digits do not apply to --accuracy");
    if (!hasCalculatorLevels(options.levels)) {
      throw UsageError("--accuracy compares the calculator's four levels; leave out --cl");
    }
    if (!backgroundsGiven) options.backgrounds = parseNumberList(kAccuracyGrid);
  }
  for (double& background : options.backgrounds) checkBackground(background);
  if (options.format == OutputFormat::Table && !options.accuracy) {
    if (digitsGiven) throw UsageError("--digits does not apply to a calculator table");
    checkCalculatorTable(options);
  }
  return options;
}

}  // namespace fctable
