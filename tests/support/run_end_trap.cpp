/*
 * Swaps descriptor 2 for a log and installs a run-end hook that throws RunEnded, restoring both
 * when the trap is destroyed. runCapturingEnd uses the trap to turn a run-ending report into an
 * Outcome. readReport and mathReport build the expected report text from the condition table.
 */
#include "run_end_trap.h"

#include <unistd.h>

#include <stdexcept>

#include "error_condition.h"
#include "runtime_error.h"

namespace testsupport {
namespace {

[[noreturn]] void throwRunEnded(int status) { throw RunEnded{status}; }

// The message of the condition with this number and letter, on the unit.
std::string messageOf(int number, bool math, const std::string& unit) {
  // Linear search of every condition: the first one whose number and math flag match supplies the
  // message.
  for (int i = 0; i < recio::kErrorConditionCount; ++i) {
    const auto condition = static_cast<recio::ErrorCondition>(i);
    const recio::ConditionInfo info = recio::conditionInfo(condition);
    if (info.number == number && info.math == math) {
      return std::string(recio::conditionMessage(condition, unit).view());
    }
  }
  throw std::invalid_argument("no condition " + std::to_string(number));
}

}  // namespace

RunEndTrap::RunEndTrap() : savedStderr_(dup(2)) {
  if (savedStderr_ < 0 || dup2(stderrLog_.fd(), 2) < 0) {
    throw std::runtime_error("redirecting standard error");
  }
  recio::setRunEndHook(&throwRunEnded);
}

RunEndTrap::~RunEndTrap() {
  // The hook is cleared before descriptor 2 is restored, the reverse of the constructor's order.
  recio::setRunEndHook(nullptr);
  dup2(savedStderr_, 2);
  close(savedStderr_);
}

Outcome runCapturingEnd(const std::function<void()>& body) {
  Outcome outcome;
  RunEndTrap trap;
  try {
    body();
  } catch (const RunEnded& ended) {
    outcome.ended = true;
    outcome.status = ended.status;
  }
  // Taken while the trap lives: its destructor closes the log's descriptors.
  outcome.stderrBytes = trap.stderrLog().takeBytes();
  return outcome;
}

std::string readReport(int number, const std::string& unit) {
  // For number 3 on unit "7" the text starts "\r\nrun-time error F3: READ(7)\r\n- ".
  return "\r\nrun-time error F" + std::to_string(number) + ": READ(" + unit + ")\r\n- " +
         messageOf(number, false, unit) + "\r\n";
}

std::string mathReport(int number) {
  return "\r\nrun-time error M" + std::to_string(number) + ": MATH\r\n- " + messageOf(number, true, "") +
         "\r\n";
}

}  // namespace testsupport
