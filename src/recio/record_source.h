// The reading side of an input unit: records are the bytes up to and
// including LF, read from the platform in blocks and delivered one byte at a
// time.
#pragma once

#include <string_view>

#include "error_condition.h"

namespace recio {

inline constexpr int kConsoleReadSize = 132;
inline constexpr unsigned char kCtrlZ = 0x1A;

struct FileUnit;

class RecordSource {
 public:
  // A source over handle, reading up to readSize bytes at a time into block
  // (readSize bytes). The standard input source calls the console read hooks
  // and follows the console's rules.
  RecordSource(int handle, std::string_view name, bool isStandardInput, char* block, int readSize);

  // The table file's source, over the unit's handle, name and buffer.
  static RecordSource forTableFile(FileUnit& unit);

  // The next byte (0..255); reads a block first when the last one is used
  // up. That read may end the run (ReadFailure, EndOfFile, ConsoleLineTooLong).
  int nextByte();
  // Steps back over the CR or LF that nextByte just returned.
  void unreadByte() { --position_; }
  // Moves to the start of the next record.
  void skipRestOfRecord();

  bool isStandardInput() const { return isStandardInput_; }
  std::string_view name() const { return name_; }

 private:
  void readBlock();
  [[noreturn]] void fail(ErrorCondition condition) const;
  bool dropsRestOfBlock() const { return isStandardInput_ && characterDevice_; }

  int handle_;
  std::string_view name_;
  bool isStandardInput_;
  bool characterDevice_ = false;
  char* block_;
  int readSize_;
  int length_ = 0;
  int position_ = 0;
  bool blockEndedWithLineEnd_ = true;
};

// The standard input source of the process.
RecordSource& standardInputSource();

}  // namespace recio
