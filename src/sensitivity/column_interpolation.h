// The calculator's use of the interpolation routine: a fault ends the run,
// or is handed back to a caller that does not end it.
#pragma once

#include <optional>
#include <span>

#include "error_condition.h"
#include "floating_point.h"

namespace sensitivity {

// Interpolates one column of the table at x with the given order. A zero
// divisor or an overflowing store ends the run with the math error of that
// condition, as a trapped floating-point operation would.
recio::Real interpolateColumn(const recio::Real* column, const recio::Real* abscissae, int rows,
                              recio::Real x, int order);

// Interpolates the columns over the same abscissae at x, each value as
// interpolateColumn gives it, into values (one per column); when columns
// fail, the run ends with the fault of the first of them in the order given,
// as interpolating them one after the other would.
void interpolateColumns(std::span<const recio::Real* const> columns, const recio::Real* abscissae, int rows,
                        recio::Real x, int order, std::span<recio::Real> values);

// As interpolateColumns, but the condition that would end the run is
// returned instead: values then holds the columns before the failing one.
// Nothing is returned when every column is interpolated.
std::optional<recio::ErrorCondition> interpolateColumnsOrFault(std::span<const recio::Real* const> columns,
                                                               const recio::Real* abscissae, int rows,
                                                               recio::Real x, int order,
                                                               std::span<recio::Real> values);

}  // namespace sensitivity
