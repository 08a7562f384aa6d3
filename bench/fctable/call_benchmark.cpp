// The cost of one call of the library, as a C++ program makes it: the
// interval of one count and the average upper limit at one background, on
// the calling thread. bench/python-call-cost times the same calls made
// through the Python module, to compare with.
//
//   fc-table-bench --benchmark_filter=OneCall

#include <benchmark/benchmark.h>

#include "fcsens/library.h"

namespace {

void OneCallInterval(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(fcsens::computeInterval(3, 3.0, 0.9, fcsens::Conventions{}));
  }
}
BENCHMARK(OneCallInterval)->Unit(benchmark::kMicrosecond);

void OneCallSensitivity(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(fcsens::computeSensitivities({{3.0}, {0.9}, fcsens::Conventions{}}));
  }
}
BENCHMARK(OneCallSensitivity)->Unit(benchmark::kMicrosecond);

}  // namespace
