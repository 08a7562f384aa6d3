// Runs a piece of code, or a program, in a forked child with standard
// streams of its own, and collects what it wrote and how it ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Exit status of a child whose body returned instead of ending the process,
// of one whose standard streams could not be set up, and of one whose
// program could not be executed.
inline constexpr int kBodyReturned = 99;
inline constexpr int kSetupFailed = 100;
inline constexpr int kExecFailed = 127;

struct ChildStreams {
  // Standard input: these bytes through a pipe that then ends, or /dev/null.
  std::optional<std::string> input;
  // Standard output: a pipe that is collected, or this existing file opened
  // for writing (never created or truncated).
  std::optional<std::string> outputPath;
};

struct ChildOutcome {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // the exit status when exited
  int signal = 0;       // the signal that ended it when not exited
  std::string out;      // everything written on standard output, when collected
  std::string err;      // everything written on standard error
};

// Runs body in the child, which then exits with kBodyReturned unless body
// ended it. Throws std::system_error when the child cannot be started or
// waited for, std::length_error when the input does not fit in a pipe.
ChildOutcome runInChild(const std::function<void()>& body, const ChildStreams& streams = {});

// Runs the program at path with these arguments (argv[0] is path), every
// signal at its default action and none blocked.
ChildOutcome runProgram(const std::string& path, const std::vector<std::string>& arguments,
                        const ChildStreams& streams = {});

// For a forked child about to exec a program: every signal at its default
// action and none blocked, as a program expects to start. Makes system calls
// only, so it may run between fork and exec.
void resetSignalsForExec();

}  // namespace testsupport
