#include "column_interpolation.h"

#include "divdif.h"

namespace sensitivity {

recio::Real interpolateColumn(const recio::Real* column, const recio::Real* abscissae, int rows,
                              recio::Real x, int order) {
  const mathlib::DivdifResult result = mathlib::divdif(column, abscissae, rows, x, order);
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

}  // namespace sensitivity
