// The reading side of an input unit: records are the bytes up to and
// including LF, read from the platform (or taken from a text in memory) in
// blocks and delivered one byte at a time.
#pragma once

#include <cstddef>
#include <string_view>

#include "error_condition.h"

namespace recio {

inline constexpr int kConsoleReadSize = 132;
inline constexpr unsigned char kCtrlZ = 0x1A;

class ConsoleWriter;
struct FileUnit;
class RecordSource;

// What a source does with a condition that ends a read, its own or its
// reader's: it must not return to the reader (it ends the run, or throws).
using ReadFailureHandler = void (*)(const RecordSource& source, ErrorCondition condition);

// The default handler: the run-time error report of the condition on the
// source's unit, and the end of the run.
[[noreturn]] void reportReadFailure(const RecordSource& source, ErrorCondition condition);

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
  // A source that reads text as a file's source reads a file of those bytes:
  // each read copies at most readSize of them into block, and the end of the
  // text is the end of the file. The text must outlive the source.
  static RecordSource forText(std::string_view text, std::string_view name, char* block, int readSize);

  // Every condition from now on goes to handler instead of the default.
  void setFailureHandler(ReadFailureHandler handler) { onFailure_ = handler; }
  // Hands the condition to the failure handler; should that return, the
  // default ends the run.
  [[noreturn]] void fail(ErrorCondition condition) const;

  // The next byte (0..255); reads a block first when the last one is used
  // up. That read may fail (ReadFailure, EndOfFile, ConsoleLineTooLong).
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
  // For a source over a text, the part of it that nextByte has returned.
  std::string_view textTaken() const;

 private:
  void readBlock();
  long takeText();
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
  ReadFailureHandler onFailure_ = reportReadFailure;
  // A source over a text: the text, and how much of it the reads have taken.
  bool fromText_ = false;
  std::string_view text_;
  std::size_t textOffset_ = 0;
};

}  // namespace recio
