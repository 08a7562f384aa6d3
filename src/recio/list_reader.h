// List-directed reading of Real items, and the fixed-width read of a text
// field. Every failure goes to the failure handler of the source read (by
// default, the report that ends the run).
#pragma once

#include <cstdint>

#include "floating_point.h"
#include "record_source.h"

namespace recio {

inline constexpr int kValueTextCapacity = 259;
inline constexpr int kTextFieldWidth = 72;

// The state of one list-directed read statement.
class ListReader {
 public:
  // Starts a statement on source; on standard input it first calls the read
  // hook beforeConsoleRead of the source's console writer.
  void beginRead(RecordSource& source);
  // The statement's next value into item, or item left as it is (a null
  // value, or the statement was ended by a slash).
  void readReal(Real& item);
  void endRead();

 private:
  enum class ValueForm { Plain, Parenthesized, Quoted };

  void scanValue();
  void appendToValue(int byte);
  // Inlined into scanValue, which takes every value's characters.
  [[gnu::always_inline]] inline void appendBufferedRun();
  std::uint32_t repeatCount() const;
  void useValue(Real& item) const;
  [[noreturn]] void fail(ErrorCondition condition) const;

  RecordSource* source_ = nullptr;
  int lastSeparator_ = ',';
  std::uint32_t repeatLeft_ = 0;
  char valueText_[kValueTextCapacity] = {};
  int valueLength_ = 0;
  ValueForm valueForm_ = ValueForm::Plain;
  int quoteChar_ = 0;
  bool recordFinished_ = false;
};

// One complete fixed-width read of a 72-character field: a short record is
// padded with blanks, a long one cut; the source then moves to the next record.
void readTextField(RecordSource& source, char (&field)[kTextFieldWidth]);

}  // namespace recio
