#include "dialogue.h"

#include "column_interpolation.h"

namespace sensitivity {

Sensitivities interpolateSensitivities(const SensitivityTable& table, Real background) {
  int order = background > kOrderThreshold ? kLinearOrder : kQuadraticOrder;
  Real sqrtArgument = recio::realSqrt(background);
  // In the order 68.27%, 90.00%, 95.00%, 99.00%: the first column that
  // fails ends the run.
  const Real* const columns[] = {table.limit68, table.limit90, table.limit95, table.limit99};
  Real values[4];
  interpolateColumns(columns, table.sqrtBackground, kTableRowCount, sqrtArgument, order, values);
  return {values[0], values[1], values[2], values[3]};
}

void runDialogue(const SensitivityTable& table, DialogueState& state, recio::RecordSource& input,
                 recio::ConsoleWriter& console) {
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
