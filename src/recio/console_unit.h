// The state of one console connection.
#pragma once

#include <string_view>

namespace recio {

inline constexpr std::string_view kConsoleName = "CON";
inline constexpr int kConsoleBufferSize = 132;

struct ConsoleUnit {
  std::string_view name = kConsoleName;
  char recordBuffer[kConsoleBufferSize] = {};
  int recordLength = 0;
  bool lineOpen = false;      // a record was written and its line end is owed
  bool continueLine = false;  // the last record ended with a hold ("$")
};

}  // namespace recio
