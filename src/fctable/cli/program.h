// The fc-table program from its arguments to its exit status.
#pragma once

#include <span>

namespace fctable {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the result could not be computed or written
inline constexpr int kExitUsage = 2;    // the command line cannot be run

// Runs fc-table with the arguments after the program name, writing to
// standard output (or the -o file) and standard error.
int runProgram(std::span<const char* const> args);

}  // namespace fctable
