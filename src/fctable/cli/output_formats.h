// The other texts fc-table writes: CSV, JSON and one interval.
#pragma once

#include <string>

#include "sensitivities.h"

namespace fctable {

// A header line "b,<level>,..." and one row per background; values with
// `digits` decimals, backgrounds and levels in their shortest form.
std::string formatCsv(const SensitivityGrid& table, int digits);

// {"conventions": {...}, "levels": [...], "rows": [{"b": ..., "limits": [...]}]}
std::string formatJson(const SensitivityGrid& table, const Conventions& conventions, int digits);

// "[lower, upper]" with `digits` decimals.
std::string formatInterval(const MuInterval& interval, int digits);

}  // namespace fctable
