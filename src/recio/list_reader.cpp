#include "list_reader.h"

#include <array>
#include <cstddef>

#include "console_writer.h"
#include "real_conversion.h"

namespace recio {
namespace {

constexpr int kLF = '\n';
constexpr int kCR = '\r';
constexpr std::uint64_t kDecimalRepeatLimit = 2147483647u;
constexpr std::uint64_t kBasedRepeatLimit = 0xFFFFFFFFu;

// The bytes that end, open or separate values in some state of scanValue;
// every other byte is a character of the value in every state but a quoted
// value's.
constexpr auto kSpecialBytes = [] {
  std::array<bool, 256> special{};
  for (char c : {'\r', '\n', ' ', '\t', '(', ')', '\'', '"', '*', ',', '/'}) {
    special[static_cast<unsigned char>(c)] = true;
  }
  return special;
}();

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

void ListReader::fail(ErrorCondition condition) const { source_->fail(condition); }

void ListReader::beginRead(RecordSource& source) {
  source_ = &source;
  if (ConsoleWriter* console = source.console()) console->beforeConsoleRead();
  lastSeparator_ = ',';
  repeatLeft_ = 0;
}

void ListReader::endRead() {
  if (!recordFinished_) source_->skipRestOfRecord();
}

void ListReader::appendToValue(int byte) {
  // A value too long to hold is refused rather than cut.
  if (valueLength_ == kValueTextCapacity) fail(ErrorCondition::RealTextOverflow);
  valueText_[valueLength_++] = static_cast<char>(byte);
}

// The bytes that follow in the source's block up to the first special one,
// appended at once: what taking them one by one would do, while the value
// has room for them. The end of the block, a special byte and a full value
// are each left to the byte-by-byte scan.
void ListReader::appendBufferedRun() {
  const std::string_view buffered = source_->bufferedBytes();
  const auto room = static_cast<std::size_t>(kValueTextCapacity - valueLength_);
  const std::size_t limit = buffered.size() < room ? buffered.size() : room;
  char* const to = valueText_ + valueLength_;
  std::size_t n = 0;
  while (n < limit && !kSpecialBytes[static_cast<unsigned char>(buffered[n])]) {
    to[n] = buffered[n];
    ++n;
  }
  valueLength_ += static_cast<int>(n);
  source_->skipBufferedBytes(static_cast<int>(n));
}

// The repeat count in valueText: decimal, optionally signed, or based
// ("base#digits", "#digits" for base 16). A negative count, taken as
// unsigned, is a huge one.
std::uint32_t ListReader::repeatCount() const {
  std::string_view text(valueText_, static_cast<std::size_t>(valueLength_));
  if (text == "-2147483648") return 2147483648u;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  std::uint64_t base = 10;
  bool based = false;
  int digits = 0;
  for (; i < text.size() && static_cast<unsigned char>(text[i]) != kCtrlZ; ++i) {
    char c = text[i];
    if (c == '#') {
      if (based) fail(ErrorCondition::RepeatCountExtraHash);
      std::uint64_t newBase = digits == 0 ? 16 : value;
      if (newBase < 2 || newBase > 36) fail(ErrorCondition::RepeatCountBadBase);
      base = newBase;
      based = true;
      value = 0;
      digits = 0;
      continue;
    }
    int digit = digitValue(c);
    if (digit >= static_cast<int>(base)) fail(ErrorCondition::InvalidRepeatCount);
    value = value * base + static_cast<std::uint64_t>(digit);
    ++digits;
    if (value > (based ? kBasedRepeatLimit : kDecimalRepeatLimit)) {
      // Digits still to be read as a base are a bad base, not an overflow.
      bool baseFollows = !based && text.find('#', i) != std::string_view::npos;
      fail(baseFollows ? ErrorCondition::RepeatCountBadBase : ErrorCondition::RepeatCountOverflow);
    }
  }
  auto count = static_cast<std::uint32_t>(value);
  return negative ? 0u - count : count;
}

void ListReader::useValue(Real& item) const {
  if (valueLength_ == 0) return;
  if (valueForm_ != ValueForm::Plain) fail(ErrorCondition::NotARealValue);
  RealConversion converted =
      convertRealText(std::string_view(valueText_, static_cast<std::size_t>(valueLength_)));
  if (!converted.ok) fail(converted.error);
  item = converted.value;
}

void ListReader::readReal(Real& item) {
  if (lastSeparator_ == '/' && repeatLeft_ == 0) return;
  if (repeatLeft_ > 0) {
    --repeatLeft_;
    useValue(item);
    return;
  }
  scanValue();
  useValue(item);
}

// Takes the bytes of one value up to its separator.
void ListReader::scanValue() {
  recordFinished_ = false;
  valueLength_ = 0;
  valueForm_ = ValueForm::Plain;
  for (;;) {
    int c = source_->nextByte();
    if (!kSpecialBytes[static_cast<std::size_t>(c)] && valueForm_ != ValueForm::Quoted) {
      appendToValue(c);
      appendBufferedRun();
      continue;
    }
    if (c == kCR || c == kLF) {
      source_->unreadByte();
      source_->skipRestOfRecord();
      if (valueForm_ == ValueForm::Quoted) {
        // A quoted value goes on in the next record, less its first byte.
        source_->nextByte();
        continue;
      }
      if (valueLength_ != 0 || repeatLeft_ != 0) recordFinished_ = true;
      c = ' ';
    }
    if (valueForm_ == ValueForm::Quoted) {
      if (c != quoteChar_) {
        appendToValue(c);
        continue;
      }
      int next = source_->nextByte();
      if (next == quoteChar_) {
        appendToValue(c);
        continue;
      }
      lastSeparator_ = next;
      // The record end stays for the next value or the end of the statement;
      // the bytes after a CR are never data.
      if (next == kLF || next == kCR) source_->unreadByte();
      return;
    }
    switch (c) {
      case ' ':
      case '\t':
        if ((valueLength_ == 0 && repeatLeft_ == 0) || valueForm_ == ValueForm::Parenthesized) continue;
        lastSeparator_ = ' ';
        return;
      case '(':
        if (valueLength_ != 0) break;
        valueForm_ = ValueForm::Parenthesized;
        continue;
      case ')':
        if (valueForm_ != ValueForm::Parenthesized) break;
        lastSeparator_ = ' ';
        return;
      case '\'':
      case '"':
        if (valueLength_ != 0) break;
        valueForm_ = ValueForm::Quoted;
        quoteChar_ = c;
        lastSeparator_ = c;
        continue;
      case '*': {
        if (repeatLeft_ != 0) fail(ErrorCondition::SecondRepeatCount);
        std::uint32_t count = repeatCount();
        if (count == 0) fail(ErrorCondition::ZeroRepeatCount);
        repeatLeft_ = count - 1;
        valueLength_ = 0;
        continue;
      }
      case ',':
        if (valueLength_ == 0 && lastSeparator_ == ' ' && repeatLeft_ == 0) {
          lastSeparator_ = ',';
          continue;
        }
        if (valueForm_ == ValueForm::Parenthesized) break;
        lastSeparator_ = ',';
        return;
      case '/':
        lastSeparator_ = '/';
        return;
      default:
        break;
    }
    appendToValue(c);
  }
}

void readTextField(RecordSource& source, char (&field)[kTextFieldWidth]) {
  int filled = 0;
  while (filled < kTextFieldWidth) {
    int c = source.nextByte();
    if (c == kCR || c == kLF) {
      source.unreadByte();
      break;
    }
    field[filled++] = static_cast<char>(c);
  }
  while (filled < kTextFieldWidth) field[filled++] = ' ';
  source.skipRestOfRecord();
}

}  // namespace recio
