// The table of average upper limits on which every answer rests.
#pragma once

#include "file_unit.h"
#include "floating_point.h"
#include "record_source.h"

namespace sensitivity {

using recio::Real;

// The table file, read from the working directory, and its unit number.
inline constexpr char kTableFileName[] = "fc_tab12.dat";
inline constexpr int kTableUnitNumber = 10;

inline constexpr int kHeaderLineCount = 8;
inline constexpr int kHeaderLineWidth = 72;
inline constexpr int kTableRowCount = 20;

struct SensitivityTable {
  Real background[kTableRowCount] = {};
  Real limit68[kTableRowCount] = {};
  Real limit90[kTableRowCount] = {};
  Real limit95[kTableRowCount] = {};
  Real limit99[kTableRowCount] = {};
  Real sqrtBackground[kTableRowCount] = {};
};

// Connects the table file as its unit; returns only on success, otherwise the
// run ends with the report of the failed open.
recio::FileUnit& openTableFile();

// Reads the 8 header lines and the 20 rows, then takes the 20 square roots.
// Returns only with a complete table; every failure ends the run.
void loadSensitivityTable(recio::RecordSource& tableSource, SensitivityTable& table);

}  // namespace sensitivity
