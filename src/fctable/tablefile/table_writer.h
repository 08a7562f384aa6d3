// The text of the calculator's table file.
#pragma once

#include <string>

#include "fcsens/sensitivities.h"

namespace fctable {

// The layout the calculator reads: 8 header lines of at most 72 characters
// saying what the table is and how it was made, then one row per background,
// "b v1 v2 v3 v4", b with one decimal (more when it needs them), the values
// with two. Throws std::invalid_argument unless the table has the
// calculator's four levels.
std::string formatCalculatorTable(const SensitivityGrid& table, const Conventions& conventions);

}  // namespace fctable
