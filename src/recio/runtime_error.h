// A failure that ends the run, and the one routine that reports it.
#pragma once

#include <string_view>

#include "error_condition.h"

namespace recio {

enum class StatementKind { Open, Read, Write, Math, None };

struct RuntimeError {
  int number;
  char letter;                 // 'M' for Math, 'F' otherwise
  StatementKind statement;
  std::string_view unitName;   // for Open, Read and Write; empty otherwise
  std::string_view message;    // one line, no line end; may be empty
};

inline constexpr std::string_view kRuntimeErrorPrefix = "run-time error ";
inline constexpr int kRuntimeErrorExitStatus = 1;

// Writes the report on standard error, runs the exit processing and ends the
// process with status 1.
[[noreturn]] void reportRuntimeError(const RuntimeError& error);

// Builds the RuntimeError of a condition and reports it. For Open, Read and
// Write the unit is unitName, which a condition of connecting a file also
// names in its message.
[[noreturn]] void reportCondition(ErrorCondition condition, StatementKind statement,
                                  std::string_view unitName);

// Closes the file unit if it is connected and pays the owed console line end.
void runExitProcessing();

// The bytes of a report, without writing them. Returns the length; the
// buffer of kMaxReportLength bytes is never overrun (long fields are cut).
inline constexpr int kMaxReportLength = 512;
int formatRuntimeError(const RuntimeError& error, char (&out)[kMaxReportLength]);

// Where the run ends once the report and the exit processing are done. A
// test may install a hook that leaves by other means (an exception, a jump);
// if it returns, the process exits with the status.
using RunEndHook = void (*)(int status);
void setRunEndHook(RunEndHook hook);

}  // namespace recio
