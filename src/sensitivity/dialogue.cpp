/*
 * Runs the calculator's prompt loop. Each turn reads one background, interpolates the table's four
 * limit columns at its square root, and prints the four sensitivities. Interpolation is linear
 * above kOrderThreshold and quadratic otherwise. interpolateSensitivitiesOrFault does the same
 * work but checks the square-root domain first and returns the condition instead of ending the
 * run.
 */
#include "dialogue.h"

#include "column_interpolation.h"

namespace sensitivity {
namespace {

int orderFor(Real background) { return background > kOrderThreshold ? kLinearOrder : kQuadraticOrder; }

// The columns in the order 68.27%, 90.00%, 95.00%, 99.00%, the order in
// which their faults are met.
struct LimitColumns {
  // The column order fixes both which fault is reported first and which value lands in which field
  // of Sensitivities.
  explicit LimitColumns(const SensitivityTable& table)
      : columns{table.limit68, table.limit90, table.limit95, table.limit99} {}
  Sensitivities sensitivities() const { return {values[0], values[1], values[2], values[3]}; }

  const Real* const columns[kLimitColumnCount];
  Real values[kLimitColumnCount];
};

}  // namespace

Sensitivities interpolateSensitivities(const SensitivityTable& table, Real background) {
  int order = orderFor(background);
  Real sqrtArgument = recio::realSqrt(background);
  LimitColumns limits(table);
  // The abscissae are the table's square-root backgrounds, so the argument is the square root of
  // the background, not the background itself.
  interpolateColumns(limits.columns, table.sqrtBackground, kTableRowCount, sqrtArgument, order, limits.values);
  return limits.sensitivities();
}

SensitivitiesOrFault interpolateSensitivitiesOrFault(const SensitivityTable& table, Real background) {
  // The domain is checked before realSqrt is called, so a value outside it yields SqrtDomain and
  // no interpolation.
  if (!recio::inSqrtDomain(background)) return {{}, recio::ErrorCondition::SqrtDomain};
  LimitColumns limits(table);
  const std::optional<recio::ErrorCondition> fault =
      interpolateColumnsOrFault(limits.columns, table.sqrtBackground, kTableRowCount,
                                recio::realSqrt(background), orderFor(background), limits.values);
  if (fault) return {{}, fault};
  return {limits.sensitivities(), std::nullopt};
}

void runDialogue(const SensitivityTable& table, DialogueState& state, recio::RecordSource& input,
                 recio::ConsoleWriter& console) {
  // The loop has no exit of its own. The run ends on a path that does not return, such as a read
  // that meets the end of input or an interpolation fault.
  for (;;) {
    console.writeFormatted(kPromptFormat);
    state.reader.beginRead(input);
    state.reader.readReal(state.enteredBackground);
    state.reader.endRead();
    Sensitivities s = interpolateSensitivities(table, state.enteredBackground);
    console.writeListText("sensitivity is equal:");
    console.writeListTextAndReal("with 68.27% ", s.sensitivity68);
    console.writeListTextAndReal("with 90.00% ", s.sensitivity90);
    console.writeListTextAndReal("with 95.00% ", s.sensitivity95);
    console.writeListTextAndReal("with 99.00% ", s.sensitivity99);
  }
}

}  // namespace sensitivity
