// How far the calculator's interpolation of a table file is from values
// computed at the same backgrounds.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sensitivities.h"

namespace fctable {

inline constexpr int kCalculatorRows = 20;
inline constexpr int kCalculatorColumns = 4;

// A table as the calculator holds it: single precision, as read from the
// text, with the square roots of the backgrounds.
struct CalculatorTable {
  std::array<float, kCalculatorRows> background{};
  std::array<float, kCalculatorRows> sqrtBackground{};
  std::array<std::array<float, kCalculatorRows>, kCalculatorColumns> columns{};
};

// Reads the rows after the 8 header lines of a table file: 20 rows of five
// numbers. Throws std::invalid_argument if the text holds no such table.
CalculatorTable readCalculatorTable(std::string_view text);

// The calculator's answer for background b: each column interpolated by
// divided differences in sqrt(b), of order 2 for b <= 16 and 1 above, over
// the 20 rows.
std::array<float, kCalculatorColumns> calculatorInterpolation(const CalculatorTable& table,
                                                              float background);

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
// calculator's four), over b <= 15 and over b > 15.
std::vector<AccuracyRange> compareInterpolation(const CalculatorTable& table,
                                                const SensitivityTable& computed);

std::string formatAccuracyReport(const std::vector<AccuracyRange>& ranges);

}  // namespace fctable
