// The file unit: one existing file, connected for the whole run under a
// name and a unit number that its user gives.
#pragma once

#include <string_view>

#include "platform.h"

namespace recio {

inline constexpr int kFileReadSize = 1024;

struct FileUnit {
  int unitNumber = 0;
  std::string_view name;  // the name it was opened by; reports on the unit show it
  int handle = -1;
  platform::OpenAccess access = platform::OpenAccess::ReadWrite;
  bool connected = false;
  char buffer[kFileReadSize];
};

// Connects the file `name` (NUL-terminated, kept for the whole run) in the
// working directory as unit `unitNumber`: for reading and writing, else
// reading only, else writing only. Never creates, truncates or writes the
// file. Returns only on success; otherwise the run ends with the condition of
// the last attempt, reported on the unit's name.
FileUnit& openFileUnit(const char* name, int unitNumber);

// Closes the handle; the file is left as it is and a failed close is ignored.
void closeFileUnit(FileUnit& unit);

// Exit processing: closes the file unit if it is connected.
void closeFileUnitAtExit();

}  // namespace recio
