// The calculator's interpolation of a table file, bit for bit.
#pragma once

#include <array>

#include "table_reader.h"

namespace fctable {

// The calculator's answer for background b: each column interpolated by
// divided differences in sqrt(b), of order 2 for b <= 16 and 1 above, over
// the 20 rows. Throws std::domain_error where the calculator would end its
// run (a zero divisor or an overflow).
std::array<float, kCalculatorColumns> calculatorInterpolation(const CalculatorTable& table,
                                                              float background);

}  // namespace fctable
