// Keeps a run-ending report inside the test: while a RunEndTrap lives,
// standard error goes into a WriteLog and the run-end hook throws RunEnded
// instead of ending the process.
#pragma once

#include <unistd.h>

#include "runtime_error.h"
#include "write_log.h"

namespace unittest {

struct RunEnded {
  int status;
};

class RunEndTrap {
 public:
  RunEndTrap() : savedStderr_(dup(2)) {
    dup2(stderrLog_.fd(), 2);
    recio::setRunEndHook(&throwRunEnded);
  }
  ~RunEndTrap() {
    recio::setRunEndHook(nullptr);
    dup2(savedStderr_, 2);
    close(savedStderr_);
  }
  RunEndTrap(const RunEndTrap&) = delete;
  RunEndTrap& operator=(const RunEndTrap&) = delete;

  // What was written on descriptor 2.
  WriteLog& stderrLog() { return stderrLog_; }

 private:
  [[noreturn]] static void throwRunEnded(int status) { throw RunEnded{status}; }

  WriteLog stderrLog_;
  int savedStderr_;
};

}  // namespace unittest
