// The command line of fc-table: a command and its options.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fcsens/conventions.h"
#include "fcsens/uncertainties.h"

namespace fctable {

enum class Command { Table, Sensitivity, Interval, Belt, Coverage, Accuracy };

inline constexpr Command kCommands[] = {Command::Table, Command::Sensitivity, Command::Interval,
                                        Command::Belt,  Command::Coverage,    Command::Accuracy};

// "table", "sensitivity", ...
std::string_view commandName(Command command);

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
  // interval: a CSV file of rows n,b ("-" for standard input), in place of
  // the counts and backgrounds.
  std::optional<std::string> pairsPath;
  // sensitivity: also the median and central bands of the upper limit.
  bool bands = false;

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
