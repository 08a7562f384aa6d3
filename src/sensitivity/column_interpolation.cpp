#include "column_interpolation.h"

#include <algorithm>
#include <cstddef>

#include "divdif.h"

namespace sensitivity {
namespace {

// Columns handed to the routine at once.
inline constexpr std::size_t kGroup = 4;

recio::Real valueOrEnd(const mathlib::DivdifResult& result) {
  switch (result.fault) {
    case mathlib::DivdifFault::none:
      return result.value;
    case mathlib::DivdifFault::invalid:
      recio::onFloatingPointTrap(recio::ErrorCondition::FloatInvalid);
    case mathlib::DivdifFault::divideByZero:
      recio::onFloatingPointTrap(recio::ErrorCondition::FloatDivideByZero);
    case mathlib::DivdifFault::overflow:
      recio::onFloatingPointTrap(recio::ErrorCondition::FloatOverflow);
  }
  recio::onFloatingPointTrap(recio::ErrorCondition::FloatInvalid);
}

}  // namespace

recio::Real interpolateColumn(const recio::Real* column, const recio::Real* abscissae, int rows,
                              recio::Real x, int order) {
  return valueOrEnd(mathlib::divdif(column, abscissae, rows, x, order));
}

void interpolateColumns(std::span<const recio::Real* const> columns, const recio::Real* abscissae, int rows,
                        recio::Real x, int order, std::span<recio::Real> values) {
  const std::size_t count = std::min(columns.size(), values.size());
  mathlib::DivdifResult results[kGroup];
  for (std::size_t first = 0; first < count; first += kGroup) {
    const std::size_t group = std::min(kGroup, count - first);
    mathlib::divdifColumns(columns.subspan(first, group), abscissae, rows, x, order, std::span(results, group));
    // In column order: the first fault ends the run.
#pragma GCC unroll 4
    for (std::size_t c = 0; c < group; ++c) values[first + c] = valueOrEnd(results[c]);
  }
}

}  // namespace sensitivity
