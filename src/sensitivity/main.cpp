// fcsens: the Feldman-Cousins sensitivity of an experiment for a given
// expected background, interpolated in a table read at start-up.

#include "banner.h"
#include "console_writer.h"
#include "dialogue.h"
#include "file_unit.h"
#include "floating_point.h"
#include "platform.h"
#include "record_source.h"
#include "sensitivity_table.h"

namespace {

sensitivity::SensitivityTable table;

}  // namespace

int main() {
  // Process start: the standard streams, the floating-point environment and
  // the console units are set before anything is written.
  recio::platform::initStandardStreams();
  recio::initFloatingPoint();
  recio::consoleWriter().initConsoleUnits();

  sensitivity::printBanner();
  static recio::RecordSource tableSource = recio::RecordSource::forTableFile(recio::openTableFile());
  sensitivity::loadSensitivityTable(tableSource, table);
  sensitivity::runDialogue(table, recio::standardInputSource());
}
