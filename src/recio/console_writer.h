// Every record written on standard output. The first character of each record
// is carriage control; a record's line end is owed and paid in front of the
// next record, before a console read, or at exit.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "console_unit.h"
#include "floating_point.h"
#include "real_field.h"

namespace recio {

inline constexpr int kListRecordWidth = 79;
// The longest text that a number of kRealFieldWidth columns still follows in
// the same list-directed record.
inline constexpr int kLabelBeforeRealMaxWidth = kListRecordWidth - kRealFieldWidth - 1;

// One item of a list-directed output statement.
struct OutputItem {
  enum class Kind { Character, Number };
  Kind kind;
  std::string_view text;  // Character
  Real value;             // Number

  static constexpr OutputItem character(std::string_view t) { return {Kind::Character, t, 0.0f}; }
  static constexpr OutputItem real(Real v) { return {Kind::Number, {}, v}; }
};

// One element of a format: "/" ends a record, a literal is appended, "$" holds the line.
struct FormatElement {
  enum class Kind { RecordEnd, Literal, Hold };
  Kind kind;
  std::string_view text;  // Literal

  static constexpr FormatElement recordEnd() { return {Kind::RecordEnd, {}}; }
  static constexpr FormatElement literal(std::string_view t) { return {Kind::Literal, t}; }
  static constexpr FormatElement hold() { return {Kind::Hold, {}}; }
};

class ConsoleWriter {
 public:
  // Asks the platform whether standard input and output are character
  // devices (or missing): then one unit serves both, otherwise one each.
  void initConsoleUnits();
  // The same decision made by the caller, writing to outputFd (tests).
  void connect(int outputFd, bool sharedUnit);

  // One list-directed output statement.
  void writeList(std::initializer_list<OutputItem> items) { writeList(std::span(items.begin(), items.size())); }
  void writeList(std::span<const OutputItem> items);
  // The list-directed statements of a turn's result records: one character
  // item, and one character item followed by a number. Each writes what
  // writeList writes for the same items; a text that fits the record (fewer
  // than kListRecordWidth characters, with a number at most
  // kLabelBeforeRealMaxWidth) is placed straight into it.
  void writeListText(std::string_view text);
  void writeListTextAndReal(std::string_view text, Real value);
  // One formatted output statement without items.
  void writeFormatted(std::span<const FormatElement> format);

  // Read hooks, called on the unit that the standard input read uses.
  void beforeConsoleRead();
  void inputRecordEnded();
  // Exit processing: pays the owed line end.
  void finishAtExit();

  // Hands one finished record (carriage-control character first) to
  // standard output.
  void emitRecord(ConsoleUnit& unit, const char* record, int length);

  bool sharesOneUnit() const { return input_ == &output_; }
  ConsoleUnit& outputUnit() { return output_; }
  ConsoleUnit& inputUnit() { return *input_; }

 private:
  // The parts of writeList, inlined into it: a turn writes five records.
  struct ListState;
  [[gnu::always_inline]] inline void appendCharacters(ListState& state, std::string_view text);
  [[gnu::always_inline]] inline void appendReal(ListState& state, Real value);
  [[gnu::always_inline]] inline void endListRecord(ListState& state);
  // emitRecord, inlined into the statements.
  [[gnu::always_inline]] inline void emit(ConsoleUnit& unit, const char* record, int length);
  // emit with the record's first character given, where it is known.
  [[gnu::always_inline]] inline void emitControlled(ConsoleUnit& unit, char carriageControl, const char* record,
                                                    int length);
  // Appends to a list-directed record, which never fills the buffer.
  [[gnu::always_inline]] inline void appendListText(std::string_view text);
  [[gnu::always_inline]] inline void appendListBlank();
  // Appends to a formatted record; a full buffer is emitted and the rest
  // continues its line.
  [[gnu::always_inline]] inline void appendToRecord(std::string_view text);
  void appendToFullRecord(std::string_view text);
  void writeControl(std::string_view bytes);

  ConsoleUnit output_;
  ConsoleUnit separateInput_;
  ConsoleUnit* input_ = &separateInput_;
  int outputFd_ = 1;
};

// The console writer of the process, whose owed line end the exit processing
// pays. main hands it to the code that writes and reads the console.
ConsoleWriter& consoleWriter();

}  // namespace recio
