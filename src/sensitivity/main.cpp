// fcsens: the Feldman-Cousins sensitivity of an experiment for a given
// expected background, interpolated in a table read at start-up.

#include "banner.h"
#include "console_writer.h"
#include "file_unit.h"
#include "floating_point.h"
#include "platform.h"

int main() {
  // Process start: the standard streams, the floating-point environment and
  // the console units are set before anything is written.
  recio::platform::initStandardStreams();
  recio::initFloatingPoint();
  recio::consoleWriter().initConsoleUnits();

  sensitivity::printBanner();
  recio::openTableFile();
  return 0;
}
