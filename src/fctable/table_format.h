// The text fc-table writes: the calculator's table file, CSV, JSON and one
// interval.
#pragma once

#include <string>

#include "conventions.h"
#include "limit_scan.h"
#include "sensitivities.h"

namespace fctable {

// The layout the calculator reads: 8 header lines of at most 72 characters
// saying what the table is and how it was made, then one row per background,
// "b v1 v2 v3 v4", b with one decimal (more when it needs them), the values
// with two. The table must have the calculator's four levels.
std::string formatCalculatorTable(const SensitivityTable& table, const Conventions& conventions);

// A header line "b,<level>,..." and one row per background; values with
// `digits` decimals, backgrounds and levels in their shortest form.
std::string formatCsv(const SensitivityTable& table, int digits);

// {"conventions": {...}, "levels": [...], "rows": [{"b": ..., "limits": [...]}]}
std::string formatJson(const SensitivityTable& table, const Conventions& conventions, int digits);

// "[lower, upper]" with `digits` decimals.
std::string formatInterval(const MuInterval& interval, int digits);

// The shortest decimal that reads back as the same double.
std::string shortestDecimal(double value);

}  // namespace fctable
