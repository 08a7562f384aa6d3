#include "run_end_trap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "error_condition.h"
#include "runtime_error.h"

namespace testsupport {
namespace {

[[noreturn]] void throwRunEnded(int status) { throw RunEnded{status}; }

std::string messageOf(int number, bool math) {
  for (int i = 0; i < recio::kErrorConditionCount; ++i) {
    const auto& info = recio::conditionInfo(static_cast<recio::ErrorCondition>(i));
    if (info.number == number && info.math == math) return std::string(info.message);
  }
  throw std::invalid_argument("no condition " + std::to_string(number));
}

}  // namespace

Outcome runCapturingEnd(const std::function<void()>& body) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int savedStderr = dup(2);
  dup2(fds[1], 2);
  close(fds[1]);
  recio::setRunEndHook(throwRunEnded);
  Outcome outcome;
  try {
    body();
  } catch (const RunEnded&) {
    outcome.ended = true;
  }
  recio::setRunEndHook(nullptr);
  dup2(savedStderr, 2);
  close(savedStderr);
  char buffer[4096];
  // The write end is closed now, so the read sees the end of the pipe.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) outcome.stderrBytes.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  return outcome;
}

std::string readReport(int number, const std::string& unit) {
  return "\r\nrun-time error F" + std::to_string(number) + ": READ(" + unit + ")\r\n- " +
         messageOf(number, false) + "\r\n";
}

std::string mathReport(int number) {
  return "\r\nrun-time error M" + std::to_string(number) + ": MATH\r\n- " + messageOf(number, true) +
         "\r\n";
}

}  // namespace testsupport
