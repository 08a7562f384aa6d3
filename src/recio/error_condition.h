// Every condition that ends a run, with its number and its one-line message.
#pragma once

#include <cstdint>
#include <string_view>

namespace recio {

enum class ErrorCondition : std::uint8_t {
  // Connecting the table file.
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

inline constexpr int kErrorConditionCount = static_cast<int>(ErrorCondition::FloatOverflow) + 1;

struct ConditionInfo {
  int number;
  bool math;                 // reported with the letter M
  std::string_view message;  // one line, no line end
};

const ConditionInfo& conditionInfo(ErrorCondition condition);

}  // namespace recio
