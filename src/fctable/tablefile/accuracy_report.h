// How far the calculator's interpolation of a table file is from values
// computed at the same backgrounds: the comparison and its report.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calculator_layout.h"
#include "calculator_table.h"
#include "fcsens/sensitivities.h"

namespace fctable {

// The largest |interpolated - computed| of one column, with its sign, and
// the background where it occurs.
struct Deviation {
  double value = 0.0;
  double background = 0.0;
};

struct ColumnAccuracy {
  Deviation absolute;
  Deviation relative;  // (interpolated - computed) / computed; computed > 0
};

struct AccuracyRange {
  double from;  // the backgrounds b with from < b <= to (b = 0 included)
  double to;
  std::size_t points = 0;
  std::array<ColumnAccuracy, kCalculatorColumns> columns{};
};

// Compares the interpolation of `table` with `computed` (whose levels are the
// calculator's four), over b <= 15 and over b > 15. Throws
// CalculatorTableError where the calculator's interpolation fails.
std::vector<AccuracyRange> compareInterpolation(const CalculatorTable& table,
                                                const SensitivityGrid& computed);

std::string formatAccuracyReport(const std::vector<AccuracyRange>& ranges);

}  // namespace fctable
