// In-process tests of code that ends the run: the run-end hook throws
// RunEnded instead of exiting, and standard error is captured meanwhile.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

struct RunEnded {
  int status;
};

struct Outcome {
  bool ended = false;  // the run was ended by a report
  std::string stderrBytes;
};

// Runs body with the hook installed and descriptor 2 redirected to a pipe.
Outcome runCapturingEnd(const std::function<void()>& body);

// The exact report of a condition on a unit, as the program writes it.
std::string readReport(int number, const std::string& unit);

// The exact report of a math condition (letter M, statement MATH).
std::string mathReport(int number);

}  // namespace testsupport
