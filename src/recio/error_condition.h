// Every condition that ends a run, with its number and its one-line message.
#pragma once

#include <cstdint>
#include <string_view>

namespace recio {

enum class ErrorCondition : std::uint8_t {
  // Connecting a file unit.
  FileNotFound,
  FileAccessDenied,
  InvalidOpenRequest,
  TooManyOpenFiles,
  OutOfMemory,
  // Reading records.
  EndOfFile,
  ReadFailure,
  ConsoleLineTooLong,
  // Writing console records.
  DeviceFull,
  WriteDenied,
  // Values of list-directed input.
  RepeatCountOverflow,
  InvalidRepeatCount,
  RealTextOverflow,
  InvalidRealText,
  RealOutOfRange,
  RepeatCountExtraHash,
  RepeatCountBadBase,
  ZeroRepeatCount,
  SecondRepeatCount,
  NotARealValue,
  // Arithmetic, reported with the letter M.
  SqrtDomain,
  FloatInvalid,
  FloatDivideByZero,
  FloatOverflow,
};

// How many conditions there are: FloatOverflow is the last one.
inline constexpr int kErrorConditionCount = static_cast<int>(ErrorCondition::FloatOverflow) + 1;

struct ConditionInfo {
  int number;
  bool math;                 // reported with the letter M
  std::string_view message;  // one line, no line end
  // A condition of connecting a file names the file: its message is then
  // `message`, the unit's name and `messageAfterName`.
  bool namesUnit = false;
  std::string_view messageAfterName = {};
};

ConditionInfo conditionInfo(ErrorCondition condition);

inline constexpr int kMaxMessageLength = 256;

// The whole message of a condition reported on the unit named unitName.
struct ConditionMessage {
  char text[kMaxMessageLength] = {};
  int length = 0;

  std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
};

// A message longer than kMaxMessageLength is cut.
ConditionMessage conditionMessage(ErrorCondition condition, std::string_view unitName);

}  // namespace recio
