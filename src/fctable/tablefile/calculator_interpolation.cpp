// The calculator's answer for a background, from its own interpolation.
#include "calculator_interpolation.h"

#include "decimal_text.h"
#include "dialogue.h"

namespace fctable {

std::array<float, kCalculatorColumns> calculatorInterpolation(const CalculatorTable& table, float background) {
  // The calculator's own interpolation reports a fault instead of ending the run. That fault
  // becomes a CalculatorTableError carrying the table name, b, and the calculator's run-end text.
  const sensitivity::SensitivitiesOrFault result =
      sensitivity::interpolateSensitivitiesOrFault(table.rows, background);
  if (result.fault) {
    throw CalculatorTableError("the calculator's interpolation of " + table.name + " fails at b = " +
                                   printed("%g", static_cast<double>(background)) + ": " +
                                   calculatorRunEnd(*result.fault),
                               *result.fault);
  }
  const sensitivity::Sensitivities& s = result.values;
  // Ordered as kCalculatorLevels: 68.27%, 90%, 95%, 99%.
  return {s.sensitivity68, s.sensitivity90, s.sensitivity95, s.sensitivity99};
}

}  // namespace fctable
