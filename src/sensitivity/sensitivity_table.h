// The table of average upper limits on which every answer rests.
#pragma once

#include <optional>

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
// The columns of limits after the background on each row, at 68.27%,
// 90.00%, 95.00% and 99.00% in that order.
inline constexpr int kLimitColumnCount = 4;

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

// Reads the 8 header lines and the 20 rows of five values from tableSource;
// every condition goes to the source's failure handler.
void readSensitivityTable(recio::RecordSource& tableSource, SensitivityTable& table);

// Takes the square roots of the backgrounds in row order, up to the first
// negative one (outside the square root's domain): returns its row, or
// nothing once all 20 are taken.
std::optional<int> takeSquareRoots(SensitivityTable& table);

// Reads the table, then takes the 20 square roots. Returns only with a
// complete table; every failure ends the run.
void loadSensitivityTable(recio::RecordSource& tableSource, SensitivityTable& table);

}  // namespace sensitivity
