/*
 * Maps each error condition to its number, its math flag and the pieces of its message, and builds
 * the full text from those pieces. conditionInfo is the only table; conditionMessage asks it for
 * one condition and joins the leading text, the unit name and the trailing text into a fixed
 * buffer.
 */
#include "error_condition.h"

namespace recio {

// Each entry is built by aggregate initialization, so namesUnit is false and messageAfterName is
// empty unless an entry sets them; only the four file-connection conditions set namesUnit.
ConditionInfo conditionInfo(ErrorCondition condition) {
  using enum ErrorCondition;
  switch (condition) {
    case FileNotFound:
      // The leading message is empty, so the text starts with the unit name: a unit named DATA
      // gives "DATA was looked for in the current directory and is not there".
      return {6416, false, "", true, " was looked for in the current directory and is not there"};
    case FileAccessDenied:
      return {6414, false, "", true, " exists but may not be opened (no permission, or it is a directory)"};
    // Here the name ends the message, and the trailing text stays empty.
    case InvalidOpenRequest: return {6412, false, "the system refused the request to open ", true};
    case TooManyOpenFiles: return {6417, false, "no file descriptor is left to open ", true};
    case OutOfMemory: return {6700, false, "not enough memory to connect the file"};
    case EndOfFile: return {6501, false, "end of input: another line was needed and there is none"};
    case ReadFailure: return {6500, false, "the input could not be read"};
    case ConsoleLineTooLong:
      return {6407, false, "the typed line is too long: at most 131 characters fit on one line"};
    case DeviceFull: return {6422, false, "standard output is full: no space left on the device"};
    case WriteDenied: return {6421, false, "writing to standard output is not permitted"};
    case RepeatCountOverflow: return {6100, false, "the repeat count before '*' is too large"};
    case InvalidRepeatCount: return {6101, false, "the repeat count before '*' is not a whole number"};
    case RealTextOverflow:
      return {6102, false, "the number is beyond the double-precision range, or longer than 259 characters"};
    case InvalidRealText: return {6103, false, "expected a number, found text that is not a number"};
    case RealOutOfRange:
      return {6104, false, "the number is outside the single-precision range (magnitude above 3.4028235E+38)"};
    case RepeatCountExtraHash: return {6302, false, "the based repeat count before '*' has a second '#'"};
    case RepeatCountBadBase:
      return {6303, false, "the base of the repeat count before '*' is not between 2 and 36"};
    case ZeroRepeatCount: return {6502, false, "the repeat count before '*' is zero or missing"};
    case SecondRepeatCount: return {6503, false, "the value has a second repeat count ('*')"};
    case NotARealValue: return {6504, false, "expected a number, found a quoted or parenthesized value"};
    // Numbers 6101, 6103 and 6104 also belong to input conditions; only the math flag tells these
    // four apart from those.
    case SqrtDomain: return {6201, true, "sqrt: DOMAIN error"};
    case FloatInvalid: return {6101, true, "floating-point error: invalid"};
    case FloatDivideByZero: return {6103, true, "floating-point error: divide by zero"};
    case FloatOverflow: return {6104, true, "floating-point error: overflow"};
  }
  // Only a value cast from outside the enumeration gets here.
  return {0, false, "unknown condition"};
}

ConditionMessage conditionMessage(ErrorCondition condition, std::string_view unitName) {
  ConditionMessage message;
  // Copies one character at a time and stops silently once 256 are stored; every later add then
  // returns at once, so the cut can fall inside the unit name.
  auto add = [&message](std::string_view text) {
    for (char c : text) {
      if (message.length == kMaxMessageLength) return;
      message.text[message.length++] = c;
    }
  };
  const ConditionInfo info = conditionInfo(condition);
  add(info.message);
  // unitName is never read for a condition that does not name a unit.
  if (info.namesUnit) {
    add(unitName);
    add(info.messageAfterName);
  }
  return message;
}

}  // namespace recio
