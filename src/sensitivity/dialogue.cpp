#include "dialogue.h"

#include "column_interpolation.h"
#include "console_writer.h"
#include "list_reader.h"

namespace sensitivity {
namespace {

using recio::OutputItem;

Real enteredBackground = 0.0f;

}  // namespace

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

void runDialogue(const SensitivityTable& table, recio::RecordSource& input) {
  recio::ConsoleWriter& console = recio::consoleWriter();
  static recio::ListReader reader;
  for (;;) {
    console.writeFormatted(kPromptFormat);
    reader.beginRead(input);
    reader.readReal(enteredBackground);
    reader.endRead();
    Sensitivities s = interpolateSensitivities(table, enteredBackground);
    console.writeList({OutputItem::character("sensitivity is equal:")});
    console.writeList({OutputItem::character("with 68.27% "), OutputItem::real(s.sensitivity68)});
    console.writeList({OutputItem::character("with 90.00% "), OutputItem::real(s.sensitivity90)});
    console.writeList({OutputItem::character("with 95.00% "), OutputItem::real(s.sensitivity95)});
    console.writeList({OutputItem::character("with 99.00% "), OutputItem::real(s.sensitivity99)});
  }
}

}  // namespace sensitivity
