// The computation of one turn without its input and output: the four
// interpolations and the four printed fields, over a spread of backgrounds.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "dialogue.h"
#include "real_field.h"
#include "shipped_table.h"

namespace {

using recio::Real;

constexpr std::size_t kBackgroundCount = 256;

// kBackgroundCount backgrounds from low to high, visited in a scattered order
// (37 is prime to 256) so that neither the branch predictor nor the table
// rows settle on one case.
std::array<Real, kBackgroundCount> backgroundSpread(double low, double high) {
  std::array<Real, kBackgroundCount> values{};
  for (std::size_t i = 0; i < kBackgroundCount; ++i) {
    double step = static_cast<double>((i * 37) % kBackgroundCount) / (kBackgroundCount - 1);
    values[i] = static_cast<Real>(low + (high - low) * step);
  }
  return values;
}

// The benchmark's arguments are the background range in whole units.
std::array<Real, kBackgroundCount> spreadOf(const benchmark::State& state) {
  return backgroundSpread(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)));
}

bool isFieldLength(const recio::RealFieldText& field) {
  return field.length >= 8 && field.length <= recio::kRealFieldWidth;
}

void applyRanges(benchmark::internal::Benchmark* b) {
  // Quadratic up to 16, linear above, and the whole range a user might type.
  b->Args({0, 16})->Args({16, 100})->Args({0, 100});
}

void BM_Turn(benchmark::State& state) {
  const sensitivity::SensitivityTable& table = bench::shippedTable();
  auto backgrounds = spreadOf(state);
  std::size_t next = 0;
  recio::RealFieldText field99;
  for (auto _ : state) {
    sensitivity::Sensitivities s = sensitivity::interpolateSensitivities(table, backgrounds[next]);
    recio::RealFieldText field68 = recio::formatRealField(s.sensitivity68);
    recio::RealFieldText field90 = recio::formatRealField(s.sensitivity90);
    recio::RealFieldText field95 = recio::formatRealField(s.sensitivity95);
    field99 = recio::formatRealField(s.sensitivity99);
    benchmark::DoNotOptimize(field68);
    benchmark::DoNotOptimize(field90);
    benchmark::DoNotOptimize(field95);
    benchmark::DoNotOptimize(field99);
    next = (next + 1) % kBackgroundCount;
  }
  if (!isFieldLength(field99)) state.SkipWithError("a printed field has an impossible length");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Turn)->Apply(applyRanges);

void BM_Interpolate(benchmark::State& state) {
  const sensitivity::SensitivityTable& table = bench::shippedTable();
  auto backgrounds = spreadOf(state);
  std::size_t next = 0;
  for (auto _ : state) {
    sensitivity::Sensitivities s = sensitivity::interpolateSensitivities(table, backgrounds[next]);
    benchmark::DoNotOptimize(s);
    next = (next + 1) % kBackgroundCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Interpolate)->Apply(applyRanges);

// The printed field of the values a turn prints: the four results of every
// background in the spread.
void BM_FormatRealField(benchmark::State& state) {
  const sensitivity::SensitivityTable& table = bench::shippedTable();
  auto backgrounds = backgroundSpread(0.0, 100.0);
  std::array<Real, 4 * kBackgroundCount> results{};
  for (std::size_t i = 0; i < kBackgroundCount; ++i) {
    sensitivity::Sensitivities s = sensitivity::interpolateSensitivities(table, backgrounds[i]);
    results[4 * i] = s.sensitivity68;
    results[4 * i + 1] = s.sensitivity90;
    results[4 * i + 2] = s.sensitivity95;
    results[4 * i + 3] = s.sensitivity99;
  }
  std::size_t next = 0;
  recio::RealFieldText field;
  for (auto _ : state) {
    field = recio::formatRealField(results[next]);
    benchmark::DoNotOptimize(field);
    next = (next + 1) % results.size();
  }
  if (!isFieldLength(field)) state.SkipWithError("a printed field has an impossible length");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatRealField);

}  // namespace
