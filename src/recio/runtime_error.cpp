/*
 * Turns a failure that ends the run into one report on standard error, then ends the process.
 * reportCondition looks up the condition's number, math flag and message and builds a
 * RuntimeError. reportRuntimeError formats it into a fixed buffer through ReportBuilder, writes
 * it, runs the exit processing, calls the installed run-end hook and exits with status 1. The only
 * state is that hook, set by setRunEndHook.
 */
#include "runtime_error.h"

#include "console_writer.h"
#include "file_unit.h"
#include "platform.h"

namespace recio {
namespace {

RunEndHook runEndHook = nullptr;

class ReportBuilder {
 public:
  explicit ReportBuilder(char (&out)[kMaxReportLength]) : out_(out) {}
  void add(std::string_view text) {
    for (char c : text) {
      // Once the buffer is full, every later character is dropped, so a long unit name or message
      // is cut rather than overrunning out.
      if (length_ == kMaxReportLength) return;
      out_[length_++] = c;
    }
  }
  void addNumber(int number) {
    char digits[12];
    int n = 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative int is handled as well.
    unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    // Digits are collected lowest first and added in reverse: 123 collects '3','2','1' and adds
    // "123". The do-loop gives "0" for zero.
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) add(std::string_view(&digits[--n], 1));
  }
  int length() const { return length_; }

 private:
  char (&out_)[kMaxReportLength];
  int length_ = 0;
};

std::string_view statementOpening(StatementKind statement) {
  switch (statement) {
    case StatementKind::Open: return ": OPEN(";
    case StatementKind::Read: return ": READ(";
    case StatementKind::Write: return ": WRITE(";
    // Math names no unit, so the message goes straight onto a new line after "- ", as for None.
    case StatementKind::Math: return ": MATH\r\n- ";
    case StatementKind::None: break;
  }
  return "\r\n- ";
}

bool namesUnit(StatementKind statement) {
  return statement == StatementKind::Open || statement == StatementKind::Read ||
         statement == StatementKind::Write;
}

}  // namespace

int formatRuntimeError(const RuntimeError& error, char (&out)[kMaxReportLength]) {
  ReportBuilder report(out);
  report.add("\r\n");
  report.add(kRuntimeErrorPrefix);
  report.add(std::string_view(&error.letter, 1));
  report.addNumber(error.number);
  report.add(statementOpening(error.statement));
  // For a unit statement the report reads "\r\nrun-time error F<number>: READ(<unit>)\r\n-
  // <message>\r\n"; with an empty message the unit line is followed only by the final line end.
  if (namesUnit(error.statement)) {
    report.add(error.unitName);
    report.add(error.message.empty() ? ")\r\n" : ")\r\n- ");
  }
  report.add(error.message);
  report.add("\r\n");
  return report.length();
}

void runExitProcessing() {
  closeFileUnitAtExit();
  consoleWriter().finishAtExit();
}

void reportRuntimeError(const RuntimeError& error) {
  char bytes[kMaxReportLength];
  int length = formatRuntimeError(error, bytes);
  // A report that cannot be written is lost; the run ends all the same.
  platform::writeAll(platform::kStandardError, bytes, static_cast<std::size_t>(length));
  runExitProcessing();
  // A hook that leaves by a jump or an exception skips the discard and the exit below.
  if (runEndHook != nullptr) runEndHook(kRuntimeErrorExitStatus);
  platform::discardTypedAhead(platform::kStandardInput);
  platform::exitProcess(kRuntimeErrorExitStatus);
}

void reportCondition(ErrorCondition condition, StatementKind statement, std::string_view unitName) {
  const ConditionInfo info = conditionInfo(condition);
  // Only Open, Read and Write keep the unit name, so a Math condition's message is built without
  // one.
  const std::string_view reportedUnit = namesUnit(statement) ? unitName : std::string_view();
  const ConditionMessage message = conditionMessage(condition, reportedUnit);
  reportRuntimeError(
      RuntimeError{info.number, info.math ? 'M' : 'F', statement, reportedUnit, message.view()});
}

void setRunEndHook(RunEndHook hook) { runEndHook = hook; }

}  // namespace recio
