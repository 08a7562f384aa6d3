#include "console_writer.h"

#include <cstring>

#include "platform.h"
#include "real_field_text.h"
#include "runtime_error.h"

namespace recio {
namespace {

ConsoleWriter theConsoleWriter;

// A list-directed record holds its blank and at most kListRecordWidth
// columns, so that it never fills the buffer. A number is moved into it with
// a fill of kListSlack blanks and one copy of 16 bytes, both of which may
// reach past the record's end: at most two blanks, the field's columns, and
// the copy's bytes beyond the field.
constexpr int kListSlack = 40;
constexpr int kFieldCopy = kRealFieldWidth + 1;
static_assert(1 + kListRecordWidth + kListSlack <= kConsoleBufferSize,
              "a list-directed record and the copies of its last number fit in the buffer");
static_assert(kRealFieldTextCapacity >= kFieldCopy && 2 + kRealFieldWidth + kFieldCopy <= kListSlack,
              "the fill and the copy of a number stay within the slack");
// writeListTextAndReal's blanks in front of a field: as many as the columns
// in front of the shortest field, or more; its copies stay in the buffer.
constexpr int kFieldLead = 8;
static_assert(1 + kLabelBeforeRealMaxWidth + kRealFieldWidth - kMinRealFieldLength + kFieldCopy <=
                  kConsoleBufferSize &&
              kRealFieldWidth - kMinRealFieldLength <= kFieldLead && kFieldLead <= kRealFieldWidth,
              "a text and the copies of its number fit in the buffer");

// Copies n bytes with moves of fixed sizes, which stay inline: the items of
// a turn's records are a few characters long, shorter than a call of
// memcpy. From 8 bytes on, blocks of 8 and a last one that may overlap the
// one before; below, two overlapping halves.
[[gnu::always_inline]] inline void copyShort(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    if (n > 16) {
      for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, from + i, 8);
    } else {
      std::memcpy(to, from, 8);
    }
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// A write of a record's characters that did not take them all: the run
// ends on a full device or a denied write; any other failure loses the
// record and the run goes on.
[[gnu::cold]] void judgeFailedWrite(std::string_view unitName, platform::WriteOutcome outcome) {
  switch (outcome) {
    case platform::WriteOutcome::DeviceFull:
      reportCondition(ErrorCondition::DeviceFull, StatementKind::Write, unitName);
    case platform::WriteOutcome::Denied:
      reportCondition(ErrorCondition::WriteDenied, StatementKind::Write, unitName);
    case platform::WriteOutcome::Written:
    case platform::WriteOutcome::Lost:
      break;
  }
}

bool sharedOrMissing(platform::StreamKind kind) {
  return kind != platform::StreamKind::Other;
}

// Control bytes written in front of a record, by its first character.
[[gnu::always_inline]] inline std::string_view controlBytes(char carriageControl, bool lineOpen) {
  using namespace std::string_view_literals;
  switch (carriageControl) {
    case '0': return lineOpen ? "\r\n\r\n"sv : "\r\n"sv;
    case '1': return "\r\n\f\r \r"sv;
    case '+': return "\r"sv;
    default: return lineOpen ? "\r\n"sv : ""sv;
  }
}

}  // namespace

ConsoleWriter& consoleWriter() { return theConsoleWriter; }

struct ConsoleWriter::ListState {
  int pendingBlanks = 1;
  int remainingWidth = kListRecordWidth;
  bool afterNumber = false;
  bool recordBegun = true;
};

void ConsoleWriter::initConsoleUnits() {
  bool shared = sharedOrMissing(platform::streamKind(platform::kStandardInput)) &&
                sharedOrMissing(platform::streamKind(platform::kStandardOutput));
  connect(platform::kStandardOutput, shared);
}

void ConsoleWriter::connect(int outputFd, bool sharedUnit) {
  outputFd_ = outputFd;
  output_ = ConsoleUnit{};
  separateInput_ = ConsoleUnit{};
  input_ = sharedUnit ? &output_ : &separateInput_;
}

void ConsoleWriter::writeControl(std::string_view bytes) {
  // Failed writes of control bytes and owed line ends are always ignored.
  platform::writeAll(outputFd_, bytes.data(), bytes.size());
}

void ConsoleWriter::emitRecord(ConsoleUnit& unit, const char* record, int length) { emit(unit, record, length); }

void ConsoleWriter::emit(ConsoleUnit& unit, const char* record, int length) {
  emitControlled(unit, length > 0 ? record[0] : ' ', record, length);
}

void ConsoleWriter::emitControlled(ConsoleUnit& unit, char carriageControl, const char* record, int length) {
  const char* characters = record;
  int count = length;
  if (!unit.continueLine && length > 0) {
    writeControl(controlBytes(carriageControl, unit.lineOpen));
    ++characters;
    --count;
  }
  const platform::WriteOutcome outcome =
      platform::writeAll(outputFd_, characters, static_cast<std::size_t>(count));
  if (outcome != platform::WriteOutcome::Written) judgeFailedWrite(unit.name, outcome);
  unit.lineOpen = true;
  unit.continueLine = false;
}

void ConsoleWriter::appendToRecord(std::string_view text) {
  ConsoleUnit& unit = output_;
  if (text.size() <= static_cast<std::size_t>(kConsoleBufferSize - unit.recordLength)) {
    copyShort(unit.recordBuffer + unit.recordLength, text.data(), text.size());
    unit.recordLength += static_cast<int>(text.size());
    return;
  }
  appendToFullRecord(text);
}

void ConsoleWriter::appendToFullRecord(std::string_view text) {
  ConsoleUnit& unit = output_;
  for (;;) {
    const auto room = static_cast<std::size_t>(kConsoleBufferSize - unit.recordLength);
    if (text.size() <= room) {
      if (!text.empty()) std::memcpy(unit.recordBuffer + unit.recordLength, text.data(), text.size());
      unit.recordLength += static_cast<int>(text.size());
      return;
    }
    // A record longer than the buffer goes on as a continuation of its line.
    std::memcpy(unit.recordBuffer + unit.recordLength, text.data(), room);
    unit.recordLength = kConsoleBufferSize;
    text.remove_prefix(room);
    emitRecord(unit, unit.recordBuffer, unit.recordLength);
    unit.continueLine = true;
    unit.recordLength = 0;
  }
}

void ConsoleWriter::appendListText(std::string_view text) {
  ConsoleUnit& unit = output_;
  copyShort(unit.recordBuffer + unit.recordLength, text.data(), text.size());
  unit.recordLength += static_cast<int>(text.size());
}

void ConsoleWriter::appendListBlank() { output_.recordBuffer[output_.recordLength++] = ' '; }

void ConsoleWriter::endListRecord(ListState& state) {
  emit(output_, output_.recordBuffer, output_.recordLength);
  output_.recordLength = 0;
  state = ListState{};
}

void ConsoleWriter::appendCharacters(ListState& state, std::string_view text) {
  for (;;) {
    if (!state.recordBegun) state = ListState{};
    if (state.pendingBlanks > 0) appendListBlank();
    state.pendingBlanks = 0;
    state.afterNumber = false;
    std::size_t room = static_cast<std::size_t>(state.remainingWidth);
    if (text.size() < room) {
      appendListText(text);
      state.remainingWidth -= static_cast<int>(text.size());
      return;
    }
    // Fill the record, end it, and go on with the rest in a new one.
    appendListText(text.substr(0, room));
    text.remove_prefix(room);
    endListRecord(state);
    state.recordBegun = false;
    if (text.empty()) return;
  }
}

void ConsoleWriter::appendReal(ListState& state, Real value) {
  const RealFieldText field = realFieldText(value);
  if (!state.recordBegun) state = ListState{};
  int width = kRealFieldWidth + (state.afterNumber ? 1 : 0);
  if (width >= state.remainingWidth) {
    endListRecord(state);
    width = kRealFieldWidth;
  }
  // Blanks in front of the field's columns: the record's leading one and the
  // separator after a number. The field is right-justified in its columns;
  // the copy's bytes beyond the field lie past the record's end.
  const int lead = state.pendingBlanks + width - kRealFieldWidth;
  char* out = output_.recordBuffer + output_.recordLength;
  std::memset(out, ' ', kListSlack);
  std::memcpy(out + lead + kRealFieldWidth - field.length, field.chars, kFieldCopy);
  output_.recordLength += lead + kRealFieldWidth;
  state.pendingBlanks = 0;
  state.afterNumber = true;
  state.remainingWidth -= width;
}

void ConsoleWriter::writeList(std::span<const OutputItem> items) {
  ListState state;
  output_.recordLength = 0;
  for (const OutputItem& item : items) {
    if (item.kind == OutputItem::Kind::Character) {
      appendCharacters(state, item.text);
    } else {
      appendReal(state, item.value);
    }
  }
  if (state.recordBegun) {
    if (state.pendingBlanks > 0) appendListBlank();
    endListRecord(state);
  }
}

void ConsoleWriter::writeListText(std::string_view text) {
  if (text.size() >= static_cast<std::size_t>(kListRecordWidth)) {
    writeList({OutputItem::character(text)});
    return;
  }
  // The record's blank, then the text.
  char* const record = output_.recordBuffer;
  record[0] = ' ';
  copyShort(record + 1, text.data(), text.size());
  output_.recordLength = 0;
  emitControlled(output_, ' ', record, 1 + static_cast<int>(text.size()));
}

void ConsoleWriter::writeListTextAndReal(std::string_view text, Real value) {
  if (text.size() > static_cast<std::size_t>(kLabelBeforeRealMaxWidth)) {
    writeList({OutputItem::character(text), OutputItem::real(value)});
    return;
  }
  // The record's blank, the text, then the field right-justified in its
  // columns: eight blanks cover the columns in front of a field of 8 or more
  // characters, and the copy's bytes beyond the field lie past the record's end.
  const RealFieldText field = realFieldText(value);
  char* const record = output_.recordBuffer;
  record[0] = ' ';
  copyShort(record + 1, text.data(), text.size());
  char* const columns = record + 1 + text.size();
  std::memset(columns, ' ', kFieldLead);
  std::memcpy(columns + kRealFieldWidth - field.length, field.chars, kFieldCopy);
  output_.recordLength = 0;
  emitControlled(output_, ' ', record, 1 + static_cast<int>(text.size()) + kRealFieldWidth);
}

void ConsoleWriter::writeFormatted(std::span<const FormatElement> format) {
  bool hold = false;
  output_.recordLength = 0;
  auto endRecord = [this] {
    // A record into which nothing was written is a single blank.
    if (output_.recordLength == 0) output_.recordBuffer[output_.recordLength++] = ' ';
    emit(output_, output_.recordBuffer, output_.recordLength);
    output_.recordLength = 0;
  };
  for (const FormatElement& element : format) {
    switch (element.kind) {
      case FormatElement::Kind::RecordEnd: endRecord(); break;
      case FormatElement::Kind::Literal: appendToRecord(element.text); break;
      case FormatElement::Kind::Hold: hold = true; break;
    }
  }
  endRecord();
  if (hold) output_.continueLine = true;
}

void ConsoleWriter::beforeConsoleRead() {
  ConsoleUnit& unit = *input_;
  if (unit.lineOpen && !unit.continueLine) writeControl("\r\n");
  unit.continueLine = false;
}

void ConsoleWriter::inputRecordEnded() { input_->lineOpen = false; }

void ConsoleWriter::finishAtExit() {
  if (output_.lineOpen) writeControl("\r\n");
}

}  // namespace recio
