// The calculator's answer for a background, from its own interpolation of a
// table it has read.
#pragma once

#include <array>

#include "calculator_layout.h"
#include "calculator_table.h"

namespace fctable {

// The four values the calculator prints for background b, in the order of
// its columns. Throws CalculatorTableError where the calculator would end
// its run instead: a zero divisor or an overflow of its interpolation, or a
// negative b.
std::array<float, kCalculatorColumns> calculatorInterpolation(const CalculatorTable& table, float background);

}  // namespace fctable
