// Runs a piece of code in a forked child with its own standard streams, so a
// test can see exactly what a run that ends itself writes and how it exits.
#pragma once

#include <functional>
#include <string>

namespace mathlib_test {

// Exit status of a child whose body returned instead of ending the run, and
// of one whose standard streams could not be set up.
inline constexpr int kBodyReturned = 99;
inline constexpr int kSetupFailed = 100;

struct ChildOutcome {
  bool exited = false;  // false: killed by a signal, or the fork failed
  int status = -1;      // the exit status when exited
  std::string out;      // everything written on standard output
  std::string err;      // everything written on standard error
};

// Standard input of the child is /dev/null; its standard output and error
// are collected whole.
ChildOutcome runInChild(const std::function<void()>& body);

}  // namespace mathlib_test
