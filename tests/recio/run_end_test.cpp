// Ending the run: the report of every condition, the exit processing that
// follows it, and the exit status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console_writer.h"
#include "error_condition.h"
#include "platform.h"
#include "run_end_trap.h"
#include "runtime_error.h"

namespace {

using recio::ErrorCondition;
using recio::StatementKind;
using testsupport::RunEnded;
using testsupport::RunEndTrap;

// Text that follows the condition's letter and number: the statement and unit, then a line break
// and "- ", after which the message comes. With no statement only the line break and "- " remain.
std::string opening(StatementKind statement, std::string_view unit) {
  switch (statement) {
    case StatementKind::Open: return ": OPEN(" + std::string(unit) + ")\r\n- ";
    case StatementKind::Read: return ": READ(" + std::string(unit) + ")\r\n- ";
    case StatementKind::Write: return ": WRITE(" + std::string(unit) + ")\r\n- ";
    case StatementKind::Math: return ": MATH\r\n- ";
    case StatementKind::None: return "\r\n- ";
  }
  // Reached only for a value outside the listed kinds.
  return {};
}

// Runs body, which must end the run, and returns its status.
template <typename Body>
int statusOfRunEnd(Body body) {
  // RunEnded carries the status that would have ended the process. If body returns normally the
  // test fails and −1 is returned, so no real status can match it.
  try {
    body();
  } catch (const RunEnded& ended) {
    return ended.status;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

// Every condition with its number and letter, reported for the statement
// and unit where it arises. Messages of math errors are composed as fixed
// texts; the others are free but must be one non-empty line.
TEST(RunEndTest, ReportOfEachCondition) {
  struct Case {
    ErrorCondition condition;
    StatementKind statement;
    std::string_view unit;
    const char* number;
    char letter;
    // Math conditions are checked against a fixed text; the rest only have to be one non-empty
    // line.
    const char* message;  // nullptr: the condition's own wording
  };
  const Case cases[] = {
      {ErrorCondition::FileNotFound, StatementKind::Open, "fc_tab12.dat", "6416", 'F', nullptr},
      {ErrorCondition::FileAccessDenied, StatementKind::Open, "fc_tab12.dat", "6414", 'F', nullptr},
      {ErrorCondition::InvalidOpenRequest, StatementKind::Open, "fc_tab12.dat", "6412", 'F',
       nullptr},
      {ErrorCondition::TooManyOpenFiles, StatementKind::Open, "fc_tab12.dat", "6417", 'F', nullptr},
      {ErrorCondition::OutOfMemory, StatementKind::None, "fc_tab12.dat", "6700", 'F', nullptr},
      {ErrorCondition::EndOfFile, StatementKind::Read, "CON", "6501", 'F', nullptr},
      {ErrorCondition::EndOfFile, StatementKind::Read, "fc_tab12.dat", "6501", 'F', nullptr},
      {ErrorCondition::ReadFailure, StatementKind::Read, "fc_tab12.dat", "6500", 'F', nullptr},
      {ErrorCondition::ConsoleLineTooLong, StatementKind::Read, "CON", "6407", 'F', nullptr},
      {ErrorCondition::DeviceFull, StatementKind::Write, "CON", "6422", 'F', nullptr},
      {ErrorCondition::WriteDenied, StatementKind::Write, "CON", "6421", 'F', nullptr},
      {ErrorCondition::RepeatCountOverflow, StatementKind::Read, "CON", "6100", 'F', nullptr},
      {ErrorCondition::InvalidRepeatCount, StatementKind::Read, "CON", "6101", 'F', nullptr},
      {ErrorCondition::RealTextOverflow, StatementKind::Read, "CON", "6102", 'F', nullptr},
      {ErrorCondition::InvalidRealText, StatementKind::Read, "CON", "6103", 'F', nullptr},
      {ErrorCondition::RealOutOfRange, StatementKind::Read, "CON", "6104", 'F', nullptr},
      {ErrorCondition::RepeatCountExtraHash, StatementKind::Read, "CON", "6302", 'F', nullptr},
      {ErrorCondition::RepeatCountBadBase, StatementKind::Read, "CON", "6303", 'F', nullptr},
      {ErrorCondition::ZeroRepeatCount, StatementKind::Read, "CON", "6502", 'F', nullptr},
      {ErrorCondition::SecondRepeatCount, StatementKind::Read, "CON", "6503", 'F', nullptr},
      {ErrorCondition::NotARealValue, StatementKind::Read, "fc_tab12.dat", "6504", 'F', nullptr},
      {ErrorCondition::SqrtDomain, StatementKind::Math, "CON", "6201", 'M', "sqrt: DOMAIN error"},
      {ErrorCondition::FloatInvalid, StatementKind::Math, "", "6101", 'M',
       "floating-point error: invalid"},
      {ErrorCondition::FloatDivideByZero, StatementKind::Math, "", "6103", 'M',
       "floating-point error: divide by zero"},
      {ErrorCondition::FloatOverflow, StatementKind::Math, "", "6104", 'M',
       "floating-point error: overflow"},
  };
  // EndOfFile appears for both units.
  static_assert(std::extent_v<decltype(cases)> == static_cast<std::size_t>(recio::kErrorConditionCount) + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letter << c.number << " " << opening(c.statement, c.unit));
    // Messages other than the math texts come from conditionMessage, which is also given the unit.
    std::string message = c.message != nullptr
                              ? std::string(c.message)
                              : std::string(recio::conditionMessage(c.condition, c.unit).view());
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos);
    // A fresh trap for each case, so that each case's log holds only its own report.
    RunEndTrap trap;
    EXPECT_EQ(statusOfRunEnd([&] { recio::reportCondition(c.condition, c.statement, c.unit); }),
              1);
    // For FileNotFound this is "\r\nrun-time error F6416: OPEN(fc_tab12.dat)\r\n- " followed by
    // the message and "\r\n".
    EXPECT_EQ(trap.stderrLog().takeBytes(), "\r\nrun-time error " + std::string(1, c.letter) +
                                                c.number + opening(c.statement, c.unit) + message +
                                                "\r\n");
  }
}

// The report comes first, then the exit processing pays the console's owed
// line end; with standard error and the console on one descriptor the order
// shows.
TEST(RunEndTest, ExitProcessingFollowsTheReport) {
  struct Case {
    const char* name;
    bool readEndedRecord;
    // What the exit processing writes after the report: the console's owed line end, or nothing.
    std::string afterReport;
  };
  const Case cases[] = {
      {"end of input at the prompt", false, "\r\n"},
      {"after a completed read on one unit", true, ""},
  };
  // The hold leaves the prompt line open, so a line end is still owed when the run ends.
  const std::vector<recio::FormatElement> prompt = {recio::FormatElement::recordEnd(),
                                                    recio::FormatElement::literal(" background : "),
                                                    recio::FormatElement::hold()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEndTrap trap;
    recio::ConsoleWriter& console = recio::consoleWriter();
    // The console writes to the log's descriptor, so its output and the report are interleaved in
    // one byte stream, in the order they were written.
    console.connect(trap.stderrLog().fd(), true);
    console.writeFormatted(prompt);
    console.beforeConsoleRead();
    // Marks the input record as ended, after which the expected output has no trailing line end.
    if (c.readEndedRecord) console.inputRecordEnded();
    int status = statusOfRunEnd(
        [] { recio::reportCondition(ErrorCondition::EndOfFile, StatementKind::Read, "CON"); });
    // Reconnected to standard output so that later tests do not write into the trap's descriptor.
    console.connect(recio::platform::kStandardOutput, false);
    EXPECT_EQ(status, 1);
    const std::string report =
        "\r\nrun-time error F6501: READ(CON)\r\n- " +
        std::string(recio::conditionInfo(ErrorCondition::EndOfFile).message) + "\r\n";
    // The prompt, then the report, then whatever the exit processing adds, in that order.
    EXPECT_EQ(trap.stderrLog().takeBytes(), "\r\nbackground : " + report + c.afterReport);
  }
}

TEST(RunEndDeathTest, ExitsWithStatusOneAfterTheReport) {
  // Runs in a child process. The exit code must be 1 and standard error must match the pattern,
  // with its parentheses and dot escaped.
  EXPECT_EXIT(recio::reportCondition(ErrorCondition::FileNotFound, StatementKind::Open,
                                     "fc_tab12.dat"),
              testing::ExitedWithCode(1), "run-time error F6416: OPEN\\(fc_tab12\\.dat\\)");
}

// A hook that returns does not keep the run going.
TEST(RunEndDeathTest, HookThatReturnsStillEndsTheRun) {
  // The hook runs with status 1 and returns, and the process still exits with 1. ".*" lets the
  // report come before the hook's text.
  EXPECT_EXIT(
      {
        recio::setRunEndHook([](int status) {
          const std::string seen = "hook saw status " + std::to_string(status);
          // Writes straight to descriptor 2; the count it returns is not used.
          [[maybe_unused]] ssize_t n = write(2, seen.data(), seen.size());
        });
        recio::reportCondition(ErrorCondition::SqrtDomain, StatementKind::Math, {});
      },
      testing::ExitedWithCode(1), "M6201: MATH.*hook saw status 1");
}

}  // namespace
