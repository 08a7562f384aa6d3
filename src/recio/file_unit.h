// The table file, connected as unit 10 for the whole run.
#pragma once

#include <string_view>

namespace recio {

enum class UnitAccess { ReadWrite, ReadOnly, WriteOnly };

inline constexpr int kTableUnitNumber = 10;
inline constexpr std::string_view kTableFileName = "fc_tab12.dat";
inline constexpr int kTableReadSize = 1024;

struct FileUnit {
  int unitNumber = kTableUnitNumber;
  std::string_view name = kTableFileName;
  int handle = -1;
  UnitAccess access = UnitAccess::ReadWrite;
  bool connected = false;
  char buffer[kTableReadSize];
};

// Connects fc_tab12.dat in the working directory: for reading and writing,
// else reading only, else writing only. Never creates, truncates or writes
// the file. Returns only on success; otherwise the run ends with the
// condition of the last attempt.
FileUnit& openTableFile();

// Closes the handle; the file is left as it is and a failed close is ignored.
void closeFileUnit(FileUnit& unit);

// Exit processing: closes the table file if it is connected.
void closeTableFileAtExit();

}  // namespace recio
