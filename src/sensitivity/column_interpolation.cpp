/*
 * Connects mathlib's divided-difference interpolation to the run's error handling. Each result
 * carries a fault code. Either it ends the run through the floating-point trap path, or it is
 * handed back as a condition. Columns go to divdifColumns in groups of four, and forEachResult
 * walks the results in column order. So the fault met first is always the one in the
 * lowest-numbered failing column. Only as many columns as values has room for are interpolated.
 */
#include "column_interpolation.h"

#include <algorithm>
#include <cstddef>

#include "divdif.h"

namespace sensitivity {
namespace {

// Columns handed to the routine at once.
inline constexpr std::size_t kGroup = 4;

// The math condition of a fault: what the trapped operation raises.
recio::ErrorCondition conditionOf(mathlib::DivdifFault fault) {
  // The callers below check for none before calling this, so none is never mapped in practice; it
  // shares FloatInvalid with invalid.
  switch (fault) {
    case mathlib::DivdifFault::divideByZero:
      return recio::ErrorCondition::FloatDivideByZero;
    case mathlib::DivdifFault::overflow:
      return recio::ErrorCondition::FloatOverflow;
    case mathlib::DivdifFault::invalid:
    case mathlib::DivdifFault::none:
      break;
  }
  return recio::ErrorCondition::FloatInvalid;
}

recio::Real valueOrEnd(const mathlib::DivdifResult& result) {
  if (result.fault == mathlib::DivdifFault::none) return result.value;
  // The trap path ends the run with the mapped condition, so nothing is returned on a fault.
  recio::onFloatingPointTrap(conditionOf(result.fault));
}

// The results of the columns, in column order, each handed to take(column,
// result) as soon as its group is interpolated; stops at the first for
// which take returns false.
template <typename Take>
[[gnu::always_inline]] inline void forEachResult(std::span<const recio::Real* const> columns,
                                                 const recio::Real* abscissae, int rows, recio::Real x,
                                                 int order, std::size_t count, Take take) {
  // One group's results, reused for every group.
  mathlib::DivdifResult results[kGroup];
  for (std::size_t first = 0; first < count; first += kGroup) {
    // The last group may be short: 6 columns give groups of 4 and 2.
    const std::size_t group = std::min(kGroup, count - first);
    // The whole group is computed before any result is taken. Columns after a failing one in the
    // same group are still interpolated, but their results are never stored.
    mathlib::divdifColumns(columns.subspan(first, group), abscissae, rows, x, order, std::span(results, group));
#pragma GCC unroll 4
    for (std::size_t c = 0; c < group; ++c) {
      // A false from take stops the walk, and later groups are not interpolated.
      if (!take(first + c, results[c])) return;
    }
  }
}

}  // namespace

recio::Real interpolateColumn(const recio::Real* column, const recio::Real* abscissae, int rows,
                              recio::Real x, int order) {
  return valueOrEnd(mathlib::divdif(column, abscissae, rows, x, order));
}

void interpolateColumns(std::span<const recio::Real* const> columns, const recio::Real* abscissae, int rows,
                        recio::Real x, int order, std::span<recio::Real> values) {
  // In column order: the first fault ends the run.
  forEachResult(columns, abscissae, rows, x, order, std::min(columns.size(), values.size()),
                [values](std::size_t column, const mathlib::DivdifResult& result) {
                  // valueOrEnd ends the run at the first fault, so only the columns before it have
                  // been written.
                  values[column] = valueOrEnd(result);
                  return true;
                });
}

std::optional<recio::ErrorCondition> interpolateColumnsOrFault(std::span<const recio::Real* const> columns,
                                                               const recio::Real* abscissae, int rows,
                                                               recio::Real x, int order,
                                                               std::span<recio::Real> values) {
  std::optional<recio::ErrorCondition> fault;
  forEachResult(columns, abscissae, rows, x, order, std::min(columns.size(), values.size()),
                [values, &fault](std::size_t column, const mathlib::DivdifResult& result) {
                  // The first fault is kept and the walk stops; values past that column keep what
                  // they held.
                  if (result.fault != mathlib::DivdifFault::none) {
                    fault = conditionOf(result.fault);
                    return false;
                  }
                  values[column] = result.value;
                  return true;
                });
  return fault;
}

}  // namespace sensitivity
