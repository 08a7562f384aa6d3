#include "record_source.h"

#include <algorithm>
#include <cstring>

#include "console_writer.h"
#include "file_unit.h"
#include "platform.h"
#include "runtime_error.h"

namespace recio {
namespace {

constexpr char kLF = '\n';
constexpr char kCR = '\r';

// The line holds Ctrl+Z just before its line end (LF or CR LF): the way a
// user ends console input, and the same byte in a file or a pipe.
bool endsWithCtrlZLine(const char* block, int n) {
  if (n < 2 || block[n - 1] != kLF) return false;
  int end = n - 1;
  if (end >= 2 && block[end - 1] == kCR) --end;
  return static_cast<unsigned char>(block[end - 1]) == kCtrlZ;
}

}  // namespace

RecordSource::RecordSource(int handle, std::string_view name, ConsoleWriter* console, char* block,
                           int readSize)
    : handle_(handle),
      name_(name),
      console_(console),
      characterDevice_(console != nullptr && platform::isCharacterDevice(handle)),
      block_(block),
      readSize_(readSize) {}

RecordSource RecordSource::forFileUnit(FileUnit& unit) {
  return RecordSource(unit.handle, unit.name, nullptr, unit.buffer, kFileReadSize);
}

RecordSource RecordSource::forStandardInput(ConsoleWriter& console, char (&block)[kConsoleReadSize]) {
  return RecordSource(platform::kStandardInput, console.inputUnit().name, &console, block, kConsoleReadSize);
}

void reportReadFailure(const RecordSource& source, ErrorCondition condition) {
  reportCondition(condition, StatementKind::Read, source.name());
}

RecordSource RecordSource::forText(std::string_view text, std::string_view name, char* block, int readSize) {
  RecordSource source(-1, name, nullptr, block, readSize);
  source.fromText_ = true;
  source.text_ = text;
  return source;
}

void RecordSource::fail(ErrorCondition condition) const {
  onFailure_(*this, condition);
  reportReadFailure(*this, condition);
}

std::string_view RecordSource::textTaken() const {
  const std::size_t buffered = bufferedBytes().size();
  return text_.substr(0, textOffset_ > buffered ? textOffset_ - buffered : 0);
}

// What a read of the platform would give from a file holding the text.
long RecordSource::takeText() {
  const std::size_t n = std::min(text_.size() - textOffset_, static_cast<std::size_t>(readSize_));
  if (n > 0) std::memcpy(block_, text_.data() + textOffset_, n);
  textOffset_ += n;
  return static_cast<long>(n);
}

void RecordSource::readBlock() {
  long n = fromText_ ? takeText() : platform::readBytes(handle_, block_, static_cast<std::size_t>(readSize_));
  if (n < 0) fail(ErrorCondition::ReadFailure);
  int count = static_cast<int>(n);
  if (count == 0) {
    // Input that ends in the middle of a line still ends that line.
    if (blockEndedWithLineEnd_) fail(ErrorCondition::EndOfFile);
    block_[0] = kLF;
    count = 1;
  } else {
    // A terminal delivers one line per read, so a short read without LF is
    // a line ended by Ctrl+D. On a pipe or a file it is only part of a line.
    bool addLineEnd = dropsRestOfBlock() && count < readSize_ && block_[count - 1] != kLF;
    if (dropsRestOfBlock() && count == readSize_ && block_[count - 1] != kLF) {
      fail(ErrorCondition::ConsoleLineTooLong);
    }
    if (isStandardInput() && endsWithCtrlZLine(block_, count)) {
      fail(ErrorCondition::EndOfFile);
    }
    if (addLineEnd) block_[count++] = kLF;
  }
  length_ = count;
  position_ = 0;
  blockEndedWithLineEnd_ = block_[count - 1] == kLF;
}

void RecordSource::skipRestOfRecord() {
  if (dropsRestOfBlock()) {
    // The rest of the block is the rest of the typed line.
    position_ = length_;
  } else {
    while (nextByte() != kLF) {
    }
  }
  if (isStandardInput()) console_->inputRecordEnded();
}

}  // namespace recio
