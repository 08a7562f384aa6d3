#include "console_writer.h"

#include <algorithm>

#include "platform.h"
#include "real_field.h"
#include "runtime_error.h"

namespace recio {
namespace {

ConsoleWriter theConsoleWriter;

bool sharedOrMissing(platform::StreamKind kind) {
  return kind != platform::StreamKind::Other;
}

// Control bytes written in front of a record, by its first character.
std::string_view controlBytes(char carriageControl, bool lineOpen) {
  switch (carriageControl) {
    case '0': return lineOpen ? "\r\n\r\n" : "\r\n";
    case '1': return "\r\n\f\r \r";
    case '+': return "\r";
    default: return lineOpen ? "\r\n" : "";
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

void ConsoleWriter::emitRecord(ConsoleUnit& unit, const char* record, int length) {
  const char* characters = record;
  int count = length;
  if (!unit.continueLine && length > 0) {
    writeControl(controlBytes(record[0], unit.lineOpen));
    ++characters;
    --count;
  }
  switch (platform::writeAll(outputFd_, characters, static_cast<std::size_t>(count))) {
    case platform::WriteOutcome::DeviceFull:
      reportCondition(ErrorCondition::DeviceFull, StatementKind::Write, unit.name);
    case platform::WriteOutcome::Denied:
      reportCondition(ErrorCondition::WriteDenied, StatementKind::Write, unit.name);
    case platform::WriteOutcome::Written:
    case platform::WriteOutcome::Lost:
      break;
  }
  unit.lineOpen = true;
  unit.continueLine = false;
}

void ConsoleWriter::appendToRecord(std::string_view text) {
  ConsoleUnit& unit = output_;
  for (char c : text) {
    if (unit.recordLength == kConsoleBufferSize) {
      // A record longer than the buffer goes on as a continuation of its line.
      emitRecord(unit, unit.recordBuffer, unit.recordLength);
      unit.continueLine = true;
      unit.recordLength = 0;
    }
    unit.recordBuffer[unit.recordLength++] = c;
  }
}

void ConsoleWriter::endListRecord(ListState& state) {
  emitRecord(output_, output_.recordBuffer, output_.recordLength);
  output_.recordLength = 0;
  state = ListState{};
}

void ConsoleWriter::appendCharacters(ListState& state, std::string_view text) {
  for (;;) {
    if (!state.recordBegun) state = ListState{};
    appendToRecord(std::string_view("          ", static_cast<std::size_t>(state.pendingBlanks)));
    state.pendingBlanks = 0;
    state.afterNumber = false;
    std::size_t room = static_cast<std::size_t>(state.remainingWidth);
    if (text.size() < room) {
      appendToRecord(text);
      state.remainingWidth -= static_cast<int>(text.size());
      return;
    }
    // Fill the record, end it, and go on with the rest in a new one.
    appendToRecord(text.substr(0, room));
    text.remove_prefix(room);
    endListRecord(state);
    state.recordBegun = false;
    if (text.empty()) return;
  }
}

void ConsoleWriter::appendReal(ListState& state, Real value) {
  RealFieldText field = formatRealField(value);
  if (!state.recordBegun) state = ListState{};
  int width = kRealFieldWidth + (state.afterNumber ? 1 : 0);
  if (width >= state.remainingWidth) {
    endListRecord(state);
    width = kRealFieldWidth;
  }
  int blanks = state.pendingBlanks + width - field.length;
  for (int i = 0; i < blanks; ++i) appendToRecord(" ");
  appendToRecord(std::string_view(field.chars, static_cast<std::size_t>(field.length)));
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
    if (state.pendingBlanks > 0) appendToRecord(" ");
    endListRecord(state);
  }
}

void ConsoleWriter::writeFormatted(std::span<const FormatElement> format) {
  bool hold = false;
  output_.recordLength = 0;
  auto endRecord = [this] {
    // A record into which nothing was written is a single blank.
    if (output_.recordLength == 0) output_.recordBuffer[output_.recordLength++] = ' ';
    emitRecord(output_, output_.recordBuffer, output_.recordLength);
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
