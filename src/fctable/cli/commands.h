// Each command run: its computation, on the worker threads with a progress
// indication, then its result written in the format asked for.
#pragma once

#include <string>

#include "options.h"

namespace fctable {

struct CommandOutput {
  std::string text;
  std::string plot;  // SVG, when a plot was asked for
};

// Throws std::exception when the result cannot be computed (a table file
// that cannot be read, say).
CommandOutput runCommand(const Options& options);

}  // namespace fctable
