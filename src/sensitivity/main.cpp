// fcsens: the Feldman-Cousins sensitivity of an experiment for a given
// expected background, interpolated in a table read at start-up.

#include "banner.h"
#include "console_writer.h"
#include "dialogue.h"
#include "floating_point.h"
#include "platform.h"
#include "record_source.h"
#include "sensitivity_table.h"

namespace {

sensitivity::SensitivityTable table;
sensitivity::DialogueState dialogue;
char standardInputBlock[recio::kConsoleReadSize];

}  // namespace

int main() {
  // Process start: the standard streams, the floating-point environment and
  // the console units are set before anything is written.
  recio::platform::initStandardStreams();
  recio::initFloatingPoint();
  recio::ConsoleWriter& console = recio::consoleWriter();
  console.initConsoleUnits();

  sensitivity::printBanner(console);
  static recio::RecordSource tableSource = recio::RecordSource::forFileUnit(sensitivity::openTableFile());
  sensitivity::loadSensitivityTable(tableSource, table);
  static recio::RecordSource input = recio::RecordSource::forStandardInput(console, standardInputBlock);
  sensitivity::runDialogue(table, dialogue, input, console);
}
