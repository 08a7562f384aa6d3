// The calculator's use of the interpolation routine: a fault ends the run.
#pragma once

#include "floating_point.h"

namespace sensitivity {

// Interpolates one column of the table at x with the given order. A zero
// divisor or an overflowing store ends the run with the math error of that
// condition, as a trapped floating-point operation would.
recio::Real interpolateColumn(const recio::Real* column, const recio::Real* abscissae, int rows,
                              recio::Real x, int order);

}  // namespace sensitivity
