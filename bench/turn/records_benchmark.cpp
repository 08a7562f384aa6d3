// The output side of one turn: the prompt and the five result records, as
// the dialogue writes them, sent to /dev/null. Each record still costs its
// write(2) calls, so the bare write of one record's bytes to /dev/null is
// measured beside it: the difference is the work of building the records.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>

#include "console_writer.h"
#include "dialogue.h"
#include "shipped_table.h"

namespace {

// /dev/null, open for the whole run.
int devNull() {
  static const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

void BM_TurnRecords(benchmark::State& state) {
  // Separate input and output units, as when standard input and output are
  // pipes or files: then a turn makes 12 writes.
  recio::ConsoleWriter& writer = recio::consoleWriter();
  writer.connect(devNull(), false);
  std::array<sensitivity::Sensitivities, 4> results{};
  for (std::size_t i = 0; i < results.size(); ++i) {
    auto background = static_cast<recio::Real>(0.3 + 31.0 * static_cast<double>(i));
    results[i] = sensitivity::interpolateSensitivities(bench::shippedTable(), background);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const sensitivity::Sensitivities& s = results[next];
    writer.writeFormatted(sensitivity::kPromptFormat);
    writer.beforeConsoleRead();
    writer.inputRecordEnded();
    writer.writeListText("sensitivity is equal:");
    writer.writeListTextAndReal("with 68.27% ", s.sensitivity68);
    writer.writeListTextAndReal("with 90.00% ", s.sensitivity90);
    writer.writeListTextAndReal("with 95.00% ", s.sensitivity95);
    writer.writeListTextAndReal("with 99.00% ", s.sensitivity99);
    benchmark::ClobberMemory();
    next = (next + 1) % results.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TurnRecords);

// One write(2) of a result record's 27 bytes: what each of a turn's writes
// costs at least on this machine.
void BM_WriteToDevNull(benchmark::State& state) {
  constexpr char kRecord[] = "with 68.27%        2.356298";
  for (auto _ : state) {
    ssize_t n = write(devNull(), kRecord, sizeof kRecord - 1);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteToDevNull);

}  // namespace
