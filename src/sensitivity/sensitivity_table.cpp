/*
 * Loads the sensitivity table by skipping the header lines as text fields, then reading each row's
 * background and four limits in one list-directed read per row. It then takes the square roots of
 * the backgrounds, and a negative background ends the run with the square root's domain error.
 */
#include "sensitivity_table.h"

#include "list_reader.h"

namespace sensitivity {

// Each header line goes into a buffer of this width as one text field, so the two widths must
// agree.
static_assert(kHeaderLineWidth == recio::kTextFieldWidth);

recio::FileUnit& openTableFile() { return recio::openFileUnit(kTableFileName, kTableUnitNumber); }

void readSensitivityTable(recio::RecordSource& tableSource, SensitivityTable& table) {
  static char headerBuffer[kHeaderLineWidth];
  // One buffer serves every header line, and its text is discarded.
  for (int i = 0; i < kHeaderLineCount; ++i) recio::readTextField(tableSource, headerBuffer);

  static recio::ListReader reader;
  for (int i = 0; i < kTableRowCount; ++i) {
    reader.beginRead(tableSource);
    reader.readReal(table.background[i]);
    reader.readReal(table.limit68[i]);
    reader.readReal(table.limit90[i]);
    reader.readReal(table.limit95[i]);
    reader.readReal(table.limit99[i]);
    reader.endRead();
  }
}

std::optional<int> takeSquareRoots(SensitivityTable& table) {
  for (int i = 0; i < kTableRowCount; ++i) {
    // The domain test comes before the square root, so a negative row gets no root stored.
    if (!recio::inSqrtDomain(table.background[i])) return i;
    table.sqrtBackground[i] = recio::realSqrt(table.background[i]);
  }
  return std::nullopt;
}

void loadSensitivityTable(recio::RecordSource& tableSource, SensitivityTable& table) {
  readSensitivityTable(tableSource, table);
  // All rows are read before the first square root is taken.
  if (takeSquareRoots(table)) recio::reportMathError(recio::ErrorCondition::SqrtDomain);
}

}  // namespace sensitivity
