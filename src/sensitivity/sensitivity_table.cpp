#include "sensitivity_table.h"

#include "list_reader.h"

namespace sensitivity {

static_assert(kHeaderLineWidth == recio::kTextFieldWidth);

recio::FileUnit& openTableFile() { return recio::openFileUnit(kTableFileName, kTableUnitNumber); }

void loadSensitivityTable(recio::RecordSource& tableSource, SensitivityTable& table) {
  static char headerBuffer[kHeaderLineWidth];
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
  // All rows are read before the first square root is taken.
  for (int i = 0; i < kTableRowCount; ++i) table.sqrtBackground[i] = recio::realSqrt(table.background[i]);
}

}  // namespace sensitivity
