// The time fc-table's construction takes for the calculator's table (20
// backgrounds times 4 confidence levels, each limit the largest over the b'
// grid of [b, b+1], step 0.002, and rounded before averaging) and for the
// other workloads it is measured on: the plain table, the supremum reading,
// one background as b grows (b = 1000 is `sensitivity --b 1000` at the four
// levels; up to 10^6), one interval at n = 10000, b = 1000, the plain
// interval of n = b up to 10^6, a belt at b = 10^6 and the backgrounds of
// the accuracy report. Every run of the calculator's table is compared with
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
#include <vector>

#include "calculator_layout.h"
#include "accepted_stretches.h"
#include "fcsens/fcsens.h"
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

SensitivityRequest request(std::vector<double> backgrounds, const Conventions& conventions) {
  SensitivityRequest r;
  r.backgrounds = std::move(backgrounds);
  r.levels.assign(fctable::kCalculatorLevels.begin(), fctable::kCalculatorLevels.end());
  r.conventions = conventions;
  return r;
}

std::vector<double> paperBackgrounds() {
  return {fctable::kPaperBackgrounds.begin(), fctable::kPaperBackgrounds.end()};
}

Conventions plainConventions() {
  Conventions plain;
  plain.nonIncreasing = false;
  plain.roundLimits = false;
  return plain;
}

unsigned allCores() { return std::max(1U, std::thread::hardware_concurrency()); }

// The argument is the number of worker threads.
void BM_PaperTable(benchmark::State& state) {
  const std::string shipped = shippedTable();
  const auto threads = static_cast<unsigned>(state.range(0));
  const SensitivityRequest r = request(paperBackgrounds(), Conventions{});
  for (auto _ : state) {
    const fctable::SensitivityGrid table =
        fctable::computeSensitivities(r, fctable::onWorkerThreads(threads));
    if (fctable::formatCalculatorTable(table, r.conventions) != shipped) {
      state.SkipWithError("the table differs from data/fc_tab12.dat");
      break;
    }
  }
}
BENCHMARK(BM_PaperTable)->Arg(1)->Arg(static_cast<int>(allCores()))->ArgName("threads")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Without the conventions: one pass down the counts per row and level, in
// order on the calling thread.
void BM_PaperTablePlain(benchmark::State& state) {
  const SensitivityRequest r = request(paperBackgrounds(), plainConventions());
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(r));
}
BENCHMARK(BM_PaperTablePlain)->Unit(benchmark::kMillisecond)->UseRealTime();

// With the supremum reading of convention A.
void BM_PaperTableSupremum(benchmark::State& state) {
  Conventions sup;
  sup.reading = fctable::WindowReading::Supremum;
  const SensitivityRequest r = request(paperBackgrounds(), sup);
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(r));
}
BENCHMARK(BM_PaperTableSupremum)->Unit(benchmark::kMillisecond)->UseRealTime();

// One background at the four levels, A and B on; the argument is b. The
// cost per background as b grows.
void BM_OneBackground(benchmark::State& state) {
  const SensitivityRequest r = request({static_cast<double>(state.range(0))}, Conventions{});
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(r));
}
BENCHMARK(BM_OneBackground)->Arg(3)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)
    ->Arg(10000)->Arg(100000)->Arg(1000000)->ArgName("b")->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One background at the four levels without the conventions: one walk down
// the counts per level. The argument is b.
void BM_OneBackgroundPlain(benchmark::State& state) {
  const SensitivityRequest r = request({static_cast<double>(state.range(0))}, plainConventions());
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(r));
}
BENCHMARK(BM_OneBackgroundPlain)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->ArgName("b")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The upper limits of n = 0 .. 40 at 90% in one pass: the unit of work of
// the table, at each end of a window. The argument is b in tenths.
void BM_UpperLimitsOfOneBackground(benchmark::State& state) {
  const double background = static_cast<double>(state.range(0)) / 10.0;
  const fctable::CountTables counts(fctable::CountTables::capacityFor(60));
  const fctable::AcceptanceRegions regions(counts, background);
  for (auto _ : state) benchmark::DoNotOptimize(fctable::upperLimits(regions, 0.9, 40));
}
BENCHMARK(BM_UpperLimitsOfOneBackground)->Arg(5)->Arg(150)->ArgName("b_tenths")
    ->Unit(benchmark::kMicrosecond);

// One interval with A: fc-table interval --n 10000 --b 1000 --cl 0.9.
void BM_Interval(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(fctable::computeInterval(10000, 1000.0, 0.9, Conventions{}));
  }
}
BENCHMARK(BM_Interval)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain interval of n = b at 90%: fc-table interval --n B --b B
// --plain. Its cost grows about as log b: runs of bands are taken whole.
void BM_IntervalOfNEqualToB(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        fctable::computeInterval(n, static_cast<double>(n), 0.9, plainConventions()));
  }
}
BENCHMARK(BM_IntervalOfNEqualToB)->Arg(100)->Arg(10000)->Arg(1000000)->ArgName("b")
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// The belt's default regions (mu = 0 to 15 in steps of 0.5) at 90%, b = 10^6:
// each region is grown count by count, about 60000 of them.
void BM_BeltAtAMillion(benchmark::State& state) {
  std::vector<double> mus;
  for (int i = 0; i <= 30; ++i) mus.push_back(i / 2.0);
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeBelt(1e6, 0.9, mus));
}
BENCHMARK(BM_BeltAtAMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The backgrounds of the accuracy report: 0 to 15 in steps of 0.01, 15.1 to
// 100 in steps of 0.1, four levels, A and B.
void BM_AccuracyGrid(benchmark::State& state) {
  std::vector<double> backgrounds;
  for (int i = 0; i <= 1500; ++i) backgrounds.push_back(i / 100.0);
  for (int i = 151; i <= 1000; ++i) backgrounds.push_back(i / 10.0);
  const SensitivityRequest r = request(backgrounds, Conventions{});
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(r));
}
BENCHMARK(BM_AccuracyGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
