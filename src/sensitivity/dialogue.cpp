#include "dialogue.h"

#include "column_interpolation.h"

namespace sensitivity {

using recio::OutputItem;

Sensitivities interpolateSensitivities(const SensitivityTable& table, Real background) {
  int order = background > kOrderThreshold ? kLinearOrder : kQuadraticOrder;
  Real sqrtArgument = recio::realSqrt(background);
  const Real* abscissae = table.sqrtBackground;
  Sensitivities s;
  s.sensitivity68 = interpolateColumn(table.limit68, abscissae, kTableRowCount, sqrtArgument, order);
  s.sensitivity90 = interpolateColumn(table.limit90, abscissae, kTableRowCount, sqrtArgument, order);
  s.sensitivity95 = interpolateColumn(table.limit95, abscissae, kTableRowCount, sqrtArgument, order);
  s.sensitivity99 = interpolateColumn(table.limit99, abscissae, kTableRowCount, sqrtArgument, order);
  return s;
}

void runDialogue(const SensitivityTable& table, DialogueState& state, recio::RecordSource& input,
                 recio::ConsoleWriter& console) {
  for (;;) {
    console.writeFormatted(kPromptFormat);
    state.reader.beginRead(input);
    state.reader.readReal(state.enteredBackground);
    state.reader.endRead();
    Sensitivities s = interpolateSensitivities(table, state.enteredBackground);
    console.writeList({OutputItem::character("sensitivity is equal:")});
    console.writeList({OutputItem::character("with 68.27% "), OutputItem::real(s.sensitivity68)});
    console.writeList({OutputItem::character("with 90.00% "), OutputItem::real(s.sensitivity90)});
    console.writeList({OutputItem::character("with 95.00% "), OutputItem::real(s.sensitivity95)});
    console.writeList({OutputItem::character("with 99.00% "), OutputItem::real(s.sensitivity99)});
  }
}

}  // namespace sensitivity
