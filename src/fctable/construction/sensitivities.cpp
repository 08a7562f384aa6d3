// Average upper limits over a list of backgrounds and confidence levels.
#include "sensitivities.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace fctable {
namespace {

// A background b' whose upper limits some window needs, up to maxCount.
struct Sample {
  double background;
  int maxCount;
};

double roundToHundredths(double value) { return std::nearbyint(value * 100.0) / 100.0; }

// The scans take nearly all the time, the refinement of the limits a few per
// cent.
constexpr std::size_t kScansPercent = 95;

}  // namespace

SensitivityGrid computeSensitivities(const SensitivityRequest& request, const PassRunner& run) {
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  const Conventions& conventions = request.conventions;

  // Every distinct b', with the largest count any window containing it needs.
  std::vector<std::vector<double>> weights;
  std::vector<std::vector<std::size_t>> windows;
  std::map<long long, std::size_t> sampleIndex;
  std::vector<Sample> samples;
  for (const double background : backgrounds) {
    weights.push_back(poissonWeights(background));
    const int maxCount = static_cast<int>(weights.back().size()) - 1;
    std::vector<std::size_t> window;
    for (const double sampled : backgroundWindow(background, conventions)) {
      const auto [it, added] = sampleIndex.emplace(backgroundKey(sampled), samples.size());
      if (added) samples.push_back({sampled, maxCount});
      Sample& sample = samples[it->second];
      sample.maxCount = std::max(sample.maxCount, maxCount);
      window.push_back(it->second);
    }
    windows.push_back(std::move(window));
  }

  int largestCount = 0;
  for (const Sample& sample : samples) largestCount = std::max(largestCount, sample.maxCount);
  const CountTables counts(CountTables::capacityFor(largestCount));

  // Task t scans sample t % S at level t / S; unit i of each pass is task
  // order[i], the large backgrounds first.
  const std::size_t sampleCount = samples.size();
  const std::size_t scanCount = sampleCount * levels.size();
  std::vector<std::size_t> order(scanCount);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return samples[a % sampleCount].background > samples[b % sampleCount].background;
  });
  auto regionsOf = [&](std::size_t task) {
    return AcceptanceRegions(counts, samples[task % sampleCount].background);
  };

  // First every scan on the mu grid: each limit is known to within a step.
  std::vector<std::vector<long>> steps(scanCount);
  run({scanCount, 0, kScansPercent}, [&](std::size_t i) {
    const std::size_t task = order[i];
    steps[task] = upperLimitSteps(regionsOf(task), levels[task / sampleCount],
                                  samples[task % sampleCount].maxCount, conventions.muStep);
  });

  // Then the bisection, only of the limits that can be the largest of a
  // window: those in the window's highest grid step.
  std::vector<std::vector<int>> toRefine(scanCount);
  for (std::size_t j = 0; j < levels.size(); ++j) {
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
      for (std::size_t n = 0; n < weights[i].size(); ++n) {
        long highest = -1;
        for (const std::size_t sample : windows[i]) {
          highest = std::max(highest, steps[j * sampleCount + sample][n]);
        }
        for (const std::size_t sample : windows[i]) {
          if (steps[j * sampleCount + sample][n] == highest) {
            toRefine[j * sampleCount + sample].push_back(static_cast<int>(n));
          }
        }
      }
    }
  }
  std::vector<std::vector<double>> limits(scanCount);
  run({scanCount, kScansPercent, 100}, [&](std::size_t i) {
    const std::size_t task = order[i];
    std::vector<int>& wanted = toRefine[task];
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Limits not refined stay below every refined one of their windows.
    std::vector<double>& limit = limits[task];
    limit.assign(steps[task].size(), 0.0);
    const AcceptanceRegions regions = regionsOf(task);
    for (const int n : wanted) {
      limit[static_cast<std::size_t>(n)] =
          refineUpperLimit(regions, levels[task / sampleCount], n,
                           steps[task][static_cast<std::size_t>(n)], conventions.muStep);
    }
  });

  SensitivityGrid grid{backgrounds, levels, {}};
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    std::vector<double> row;
    for (std::size_t j = 0; j < levels.size(); ++j) {
      double sum = 0.0;
      for (std::size_t n = 0; n < weights[i].size(); ++n) {
        double limit = 0.0;
        for (const std::size_t sample : windows[i]) {
          limit = std::max(limit, limits[j * sampleCount + sample][n]);
        }
        if (conventions.roundLimits) limit = roundToHundredths(limit);
        sum += weights[i][n] * limit;
      }
      row.push_back(sum);
    }
    grid.values.push_back(std::move(row));
  }
  return grid;
}

}  // namespace fctable
