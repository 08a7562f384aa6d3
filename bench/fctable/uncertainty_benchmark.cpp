// The time of the construction with systematic uncertainties, on the
// calling thread: one 90% interval at b = 3 with both uncertainties at 20%
// (n = 0, 5, 10; Hill's and Conrad's orderings), and the 90% sensitivity
// at b = 3 with both at 20%.
//
//   fc-table-bench --benchmark_filter=Uncertain

#include <benchmark/benchmark.h>

#include "fcsens/fcsens.h"

namespace {

using fctable::Ordering;
using fctable::Uncertainties;
using fctable::UncertaintyShape;

Uncertainties bothAtTwentyPercent(Ordering ordering) {
  return {1.0, 0.2, 0.2, UncertaintyShape::Gauss, ordering};
}

void uncertainInterval(benchmark::State& state, Ordering ordering) {
  fctable::IntervalRequest request;
  request.counts = {static_cast<int>(state.range(0))};
  request.backgrounds = {3.0};
  request.levels = {0.9};
  request.uncertainties = bothAtTwentyPercent(ordering);
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeIntervals(request));
}

void BM_UncertainIntervalHill(benchmark::State& state) { uncertainInterval(state, Ordering::Hill); }
BENCHMARK(BM_UncertainIntervalHill)->Arg(0)->Arg(5)->Arg(10)->ArgName("n")
    ->Unit(benchmark::kMillisecond);

void BM_UncertainIntervalConrad(benchmark::State& state) {
  uncertainInterval(state, Ordering::Conrad);
}
BENCHMARK(BM_UncertainIntervalConrad)->Arg(0)->Arg(5)->Arg(10)->ArgName("n")
    ->Unit(benchmark::kMillisecond);

void BM_UncertainSensitivity(benchmark::State& state) {
  const fctable::SensitivityRequest request{
      {3.0}, {0.9}, fctable::Conventions{}, bothAtTwentyPercent(Ordering::Hill)};
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(request));
}
BENCHMARK(BM_UncertainSensitivity)->Unit(benchmark::kMillisecond);

}  // namespace
