// In-process tests of code that ends the run. While a RunEndTrap lives,
// standard error goes into a WriteLog and the run-end hook throws RunEnded
// instead of ending the process.
#pragma once

#include <functional>
#include <string>

#include "write_log.h"

namespace testsupport {

struct RunEnded {
  int status;
};

class RunEndTrap {
 public:
  RunEndTrap();
  ~RunEndTrap();
  RunEndTrap(const RunEndTrap&) = delete;
  RunEndTrap& operator=(const RunEndTrap&) = delete;

  // What was written on descriptor 2.
  WriteLog& stderrLog() { return stderrLog_; }

 private:
  WriteLog stderrLog_;
  int savedStderr_;
};

struct Outcome {
  bool ended = false;  // the run was ended by a report
  int status = -1;     // the status it ended with
  std::string stderrBytes;
};

// Runs body inside a RunEndTrap and tells how it went.
Outcome runCapturingEnd(const std::function<void()>& body);

// The exact report of a condition on a unit, as the program writes it.
std::string readReport(int number, const std::string& unit);

// The exact report of a math condition (letter M, statement MATH).
std::string mathReport(int number);

}  // namespace testsupport
