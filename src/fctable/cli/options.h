// The command line of fc-table: a command and its options.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fcsens/conventions.h"
#include "fcsens/gaussian.h"
#include "fcsens/uncertainties.h"

namespace fctable {

// The commands, and the interval, belt and coverage of a Gaussian
// measurement: the same commands on the command line, selected by --x or
// --gaussian, with options of their own.
enum class Command {
  Table,
  Sensitivity,
  Interval,
  Belt,
  Coverage,
  Accuracy,
  GaussianInterval,
  GaussianBelt,
  GaussianCoverage
};

// The commands as typed.
inline constexpr Command kCommands[] = {Command::Table, Command::Sensitivity, Command::Interval,
                                        Command::Belt,  Command::Coverage,    Command::Accuracy};
inline constexpr Command kGaussianCommands[] = {Command::GaussianInterval, Command::GaussianBelt,
                                                Command::GaussianCoverage};

// "table", "sensitivity", ...; a Gaussian command has the name of the
// command typed.
std::string_view commandName(Command command);

// The Gaussian measurement's command of a command typed, if it has one.
std::optional<Command> gaussianCommandOf(Command command);

enum class OutputFormat { Text, Csv, Json };

struct Options {
  Command command = Command::Table;
  bool help = false;  // the help of `command`, or of fc-table itself when topHelp
  bool topHelp = false;
  bool version = false;

  // Backgrounds (one for belt and coverage), levels, counts and signal means.
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<int> counts;
  std::vector<double> mus;
  // accuracy: the table file to interpolate; the shipped table without it.
  std::optional<std::string> tablePath;
  // A Gaussian measurement: the measured values and the model.
  std::vector<double> xs;
  GaussianMeasurement measurement;

  OutputFormat format = OutputFormat::Text;
  int digits = 2;
  std::optional<std::string> outputPath;
  std::optional<std::string> plotPath;
  Conventions conventions;
  Uncertainties uncertainties;
  unsigned threads = 1;

  bool operator==(const Options&) const = default;
};

// A command line that cannot be run. The message is one line: what is wrong
// and what to type instead.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Without a command the line
// is that of `table`. Throws UsageError.
Options parseOptions(std::span<const char* const> args);

}  // namespace fctable
