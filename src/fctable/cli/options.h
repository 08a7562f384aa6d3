// The command line of fc-table.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "sensitivities.h"

namespace fctable {

enum class OutputFormat { Table, Csv, Json };

struct Options {
  bool help = false;
  // --limits: one interval instead of a table of sensitivities.
  bool limits = false;
  // --accuracy: the calculator's interpolation against computed values.
  bool accuracy = false;
  int count = 0;
  double background = 0.0;

  std::vector<double> backgrounds;
  std::vector<double> levels;
  OutputFormat format = OutputFormat::Table;
  int digits = 2;
  std::optional<std::string> outputPath;
  Conventions conventions;
  unsigned threads = 1;
};

// A command line that cannot be run; the message is one line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws UsageError.
Options parseOptions(std::span<const char* const> args);

}  // namespace fctable
