// The time of the construction with systematic uncertainties, on the
// calling thread: one 90% interval at b = 3 with both uncertainties at 20%
// (n = 0, 5, 10; Hill's and Conrad's orderings), the 90% sensitivity at
// b = 3 with both at 20%, and the intervals of the performance goals (10%
// efficiency and 20% background uncertainty unless said otherwise), each
// beside the same interval for a known background.
//
//   fc-table-bench --benchmark_filter=Uncertain

#include <benchmark/benchmark.h>

#include "fcsens/fcsens.h"

namespace {

using fctable::Conventions;
using fctable::Ordering;
using fctable::Uncertainties;
using fctable::UncertaintyShape;

Uncertainties widths(double efficiency, double background, Ordering ordering = Ordering::Hill) {
  return {1.0, efficiency, background, UncertaintyShape::Gauss, ordering};
}

Conventions withoutA() {
  Conventions conventions;
  conventions.nonIncreasing = false;
  return conventions;
}

void uncertainInterval(benchmark::State& state, Ordering ordering) {
  fctable::IntervalRequest request;
  request.counts = {static_cast<int>(state.range(0))};
  request.backgrounds = {3.0};
  request.levels = {0.9};
  request.uncertainties = widths(0.2, 0.2, ordering);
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
  const fctable::SensitivityRequest request{{3.0}, {0.9}, withoutA(), widths(0.2, 0.2)};
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeSensitivities(request));
}
BENCHMARK(BM_UncertainSensitivity)->Unit(benchmark::kMillisecond);

// The goals: the counts n of the backgrounds b, with and without
// convention A, and the known background's interval beside each.
struct Goal {
  std::vector<int> counts;
  double background;
  Uncertainties uncertainties;
  bool conventionA;
};

void goal(benchmark::State& state, const Goal& g, bool known) {
  fctable::IntervalRequest request;
  request.counts = g.counts;
  request.backgrounds = {g.background};
  request.levels = {0.9};
  request.conventions = g.conventionA ? Conventions{} : withoutA();
  if (!known) request.uncertainties = g.uncertainties;
  for (auto _ : state) benchmark::DoNotOptimize(fctable::computeIntervals(request));
}

const Goal kGoals[] = {
    {{5}, 3.0, widths(0.1, 0.2), false},
    {{110}, 100.0, widths(0.1, 0.2), false},
    {{1032}, 1000.0, widths(0.1, 0.2), false},
    {{110}, 100.0, widths(0.1, 0.2, Ordering::Conrad), false},
    {{110}, 100.0, widths(0.1, 0.2), true},
    {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 3.0,
     widths(0.4, 0.1, Ordering::Conrad), false},
};

void BM_UncertainGoal(benchmark::State& state) {
  goal(state, kGoals[static_cast<std::size_t>(state.range(0))], false);
}
void BM_UncertainGoalKnownBackground(benchmark::State& state) {
  goal(state, kGoals[static_cast<std::size_t>(state.range(0))], true);
}
BENCHMARK(BM_UncertainGoal)->DenseRange(0, 5)->ArgName("row")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncertainGoalKnownBackground)->DenseRange(0, 5)->ArgName("row")
    ->Unit(benchmark::kMillisecond);

}  // namespace
