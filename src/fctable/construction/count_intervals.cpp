// The intervals and accepted stretches of many counts, backgrounds and
// levels at once, the b' of convention A's windows shared between them.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "sensitivities.h"

namespace fctable {
namespace {

// The scans take nearly all the time, the refinement of the limits a few per
// cent.
constexpr std::size_t kScansPercent = 95;

// A unit of the first pass: the upper-limit scan of one b' (a sample of the
// windows) at one level, or the stretches of one count at one background
// and level.
struct ScanUnit {
  bool stretches;
  std::size_t background;  // index of the sample, or of the background
  std::size_t level;
  std::size_t count;  // index into the counts; stretches only
  double work;        // the larger, the longer the unit takes
};

}  // namespace

IntervalGrid computeIntervals(const IntervalRequest& request, const PassRunner& run) {
  const auto& counts = request.counts;
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  const Conventions& conventions = request.conventions;
  const bool windowed = conventions.nonIncreasing;

  // Every distinct b' of the windows (convention A only), each window as
  // indices into them.
  std::vector<double> samples;
  std::vector<std::vector<std::size_t>> windows(backgrounds.size());
  std::map<long long, std::size_t> sampleIndex;
  double largestBackground = 0.0;
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    largestBackground = std::max(largestBackground, backgrounds[i]);
    if (!windowed) continue;
    for (const double sampled : backgroundWindow(backgrounds[i], conventions)) {
      const auto [it, added] = sampleIndex.emplace(backgroundKey(sampled), samples.size());
      if (added) samples.push_back(sampled);
      windows[i].push_back(it->second);
      largestBackground = std::max(largestBackground, sampled);
    }
  }
  const int maxCount = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  const CountTables tables(
      CountTables::capacityFor(maxCount + static_cast<int>(std::ceil(largestBackground)) + 1));

  const std::size_t levelCount = levels.size();
  const std::size_t countCount = counts.size();
  std::vector<ScanUnit> units;
  for (std::size_t s = 0; s < samples.size(); ++s) {
    for (std::size_t j = 0; j < levelCount; ++j) {
      units.push_back({false, s, j, 0, samples[s] + maxCount});
    }
  }
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < levelCount; ++j) {
      for (std::size_t k = 0; k < countCount; ++k) {
        units.push_back({true, i, j, k, backgrounds[i] + counts[k]});
      }
    }
  }
  std::stable_sort(units.begin(), units.end(),
                   [](const ScanUnit& a, const ScanUnit& b) { return a.work > b.work; });

  // steps[s * L + j]: the upper-limit grid steps of sample s at level j;
  // stretches[(i * L + j) * K + k]: those of count k at background i, level j.
  std::vector<std::vector<long>> steps(samples.size() * levelCount);
  std::vector<std::vector<MuStretch>> stretches(backgrounds.size() * levelCount * countCount);
  run({units.size(), 0, windowed ? kScansPercent : 100}, [&](std::size_t u) {
    const ScanUnit& unit = units[u];
    if (unit.stretches) {
      const AcceptanceRegions regions(tables, backgrounds[unit.background]);
      stretches[(unit.background * levelCount + unit.level) * countCount + unit.count] =
          acceptedStretches(regions, levels[unit.level], counts[unit.count], conventions);
    } else {
      const AcceptanceRegions regions(tables, samples[unit.background]);
      steps[unit.background * levelCount + unit.level] =
          upperLimitSteps(regions, levels[unit.level], maxCount, conventions.muStep);
    }
  });

  // Convention A: the limits in the highest grid step of each window are
  // refined; the largest of them is the upper limit.
  std::vector<std::vector<double>> limits(steps.size());
  if (windowed) {
    std::vector<std::vector<int>> toRefine(steps.size());
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
      for (std::size_t j = 0; j < levelCount; ++j) {
        for (const int n : counts) {
          const auto at = static_cast<std::size_t>(n);
          long highest = -1;
          for (const std::size_t s : windows[i])
            highest = std::max(highest, steps[s * levelCount + j][at]);
          for (const std::size_t s : windows[i]) {
            if (steps[s * levelCount + j][at] == highest) toRefine[s * levelCount + j].push_back(n);
          }
        }
      }
    }
    run({steps.size(), kScansPercent, 100}, [&](std::size_t task) {
      std::vector<int>& wanted = toRefine[task];
      std::sort(wanted.begin(), wanted.end());
      wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
      const AcceptanceRegions regions(tables, samples[task / levelCount]);
      const double cl = levels[task % levelCount];
      limits[task].assign(static_cast<std::size_t>(maxCount) + 1, 0.0);
      for (const int n : wanted) {
        const auto at = static_cast<std::size_t>(n);
        limits[task][at] = refineUpperLimit(regions, cl, n, steps[task][at], conventions.muStep);
      }
    });
  }

  IntervalGrid grid{counts, backgrounds, levels, {}};
  grid.intervals.resize(backgrounds.size());
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    grid.intervals[i].resize(levelCount);
    for (std::size_t j = 0; j < levelCount; ++j) {
      for (std::size_t k = 0; k < countCount; ++k) {
        std::vector<MuStretch>& accepted = stretches[(i * levelCount + j) * countCount + k];
        double upper = accepted.back().to;
        for (const std::size_t s : windows[i]) {
          upper = std::max(upper, limits[s * levelCount + j][static_cast<std::size_t>(counts[k])]);
        }
        accepted.back().to = upper;
        grid.intervals[i][j].push_back(
            {counts[k], accepted.front().from, upper, std::move(accepted)});
      }
    }
  }
  return grid;
}

}  // namespace fctable
