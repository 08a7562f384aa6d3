// The time fc-table takes for the calculator's table: 20 backgrounds times
// 4 confidence levels, each limit the largest over b' in [b, b+1] (step
// 0.002) and rounded before averaging. Every run's table is compared with
// the shipped data/fc_tab12.dat; a run that does not reproduce it is
// reported as an error, not timed.
//
//   fc-table-bench --benchmark_filter=PaperTable
//
// Times are wall-clock: with more than one thread the work is not on the
// calling thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "calculator_layout.h"
#include "construction.h"
#include "sensitivities.h"
#include "table_writer.h"
#include "worker_threads.h"

namespace {

using fctable::Conventions;
using fctable::SensitivityRequest;

std::string shippedTable() {
  std::ifstream in(FCTABLE_SHIPPED_TABLE, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

SensitivityRequest paperRequest(const Conventions& conventions) {
  SensitivityRequest request;
  request.backgrounds.assign(fctable::kPaperBackgrounds.begin(), fctable::kPaperBackgrounds.end());
  request.levels.assign(fctable::kCalculatorLevels.begin(), fctable::kCalculatorLevels.end());
  request.conventions = conventions;
  return request;
}

unsigned allCores() { return std::max(1U, std::thread::hardware_concurrency()); }

// The argument is the number of worker threads.
void BM_PaperTable(benchmark::State& state) {
  const std::string shipped = shippedTable();
  const auto threads = static_cast<unsigned>(state.range(0));
  const SensitivityRequest request = paperRequest(Conventions{});
  for (auto _ : state) {
    const fctable::SensitivityGrid table =
        fctable::computeSensitivities(request, fctable::onWorkerThreads(threads));
    if (fctable::formatCalculatorTable(table, request.conventions) != shipped) {
      state.SkipWithError("the table differs from data/fc_tab12.dat");
      break;
    }
  }
}
BENCHMARK(BM_PaperTable)->Arg(1)->Arg(static_cast<int>(allCores()))->ArgName("threads")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Without convention A: one scan per row and level, 80 in all, in order on
// the calling thread.
void BM_PaperTablePlain(benchmark::State& state) {
  Conventions plain;
  plain.nonIncreasing = false;
  plain.roundLimits = false;
  const SensitivityRequest request = paperRequest(plain);
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(request));
}
BENCHMARK(BM_PaperTablePlain)->Unit(benchmark::kMillisecond)->UseRealTime();

// One scan over mu with every upper limit refined, at 90%: the unit of work
// convention A repeats for each b' of a window. The argument is b in tenths.
void BM_UpperLimitsOfOneBackground(benchmark::State& state) {
  const double background = static_cast<double>(state.range(0)) / 10.0;
  const fctable::CountTables counts(fctable::CountTables::capacityFor(60));
  const fctable::AcceptanceRegions regions(counts, background);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fctable::upperLimits(regions, 0.9, 40, Conventions{}.muStep));
  }
}
BENCHMARK(BM_UpperLimitsOfOneBackground)->Arg(5)->Arg(150)->ArgName("b_tenths")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
