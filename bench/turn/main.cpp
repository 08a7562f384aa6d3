// The benchmark program: the run's floating-point environment, and a console
// whose writes (if any hook makes one) go to /dev/null instead of the report.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include "console_writer.h"
#include "floating_point.h"

int main(int argc, char** argv) {
  recio::initFloatingPoint();
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  recio::consoleWriter().connect(devNull, false);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
