// The reading side of an input unit: records are the bytes up to and
// including LF, read from the platform in blocks and delivered one byte at a
// time.
#pragma once

#include <string_view>

#include "error_condition.h"

namespace recio {

inline constexpr int kConsoleReadSize = 132;
inline constexpr unsigned char kCtrlZ = 0x1A;

class ConsoleWriter;
struct FileUnit;

class RecordSource {
 public:
  // A source over handle, reading up to readSize bytes at a time into block
  // (readSize bytes). A source given a console writer is standard input: it
  // follows the console's rules, and it and its reads call that writer's
  // read hooks. A file's source has none.
  RecordSource(int handle, std::string_view name, ConsoleWriter* console, char* block, int readSize);

  // The source of a file unit, over its handle, name and buffer.
  static RecordSource forFileUnit(FileUnit& unit);
  // The source of standard input, named as the console's input unit.
  static RecordSource forStandardInput(ConsoleWriter& console, char (&block)[kConsoleReadSize]);

  // The next byte (0..255); reads a block first when the last one is used
  // up. That read may end the run (ReadFailure, EndOfFile, ConsoleLineTooLong).
  int nextByte() {
    if (position_ >= length_) readBlock();
    return static_cast<unsigned char>(block_[position_++]);
  }
  // The bytes of the current block that nextByte has not yet returned; no
  // block is read.
  std::string_view bufferedBytes() const {
    return {block_ + position_, static_cast<std::size_t>(length_ > position_ ? length_ - position_ : 0)};
  }
  // Moves past n of the buffered bytes, as n calls of nextByte would.
  void skipBufferedBytes(int n) { position_ += n; }
  // Steps back over the CR or LF that nextByte just returned.
  void unreadByte() { --position_; }
  // Moves to the start of the next record.
  void skipRestOfRecord();

  // The console writer to notify, for standard input; null for a file.
  ConsoleWriter* console() const { return console_; }
  std::string_view name() const { return name_; }

 private:
  void readBlock();
  [[noreturn]] void fail(ErrorCondition condition) const;
  bool isStandardInput() const { return console_ != nullptr; }
  bool dropsRestOfBlock() const { return isStandardInput() && characterDevice_; }

  int handle_;
  std::string_view name_;
  ConsoleWriter* console_;
  bool characterDevice_ = false;
  char* block_;
  int readSize_;
  int length_ = 0;
  int position_ = 0;
  bool blockEndedWithLineEnd_ = true;
};

}  // namespace recio
