// The intervals and accepted stretches of many counts, backgrounds and
// levels at once.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "sensitivities.h"
#include "window_maximum.h"

namespace fctable {

IntervalGrid computeIntervals(const IntervalRequest& request, const PassRunner& run) {
  checkUncertainties(request.uncertainties);
  const auto& counts = request.counts;
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  const Conventions& conventions = request.conventions;

  std::vector<std::vector<double>> windows;
  double largestBackground = 0.0;
  for (const double background : backgrounds) {
    windows.push_back(backgroundWindow(background, conventions));
    largestBackground = std::max(largestBackground, windows.back().back());
  }
  const int maxCount = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  const CountTables tables(
      CountTables::capacityFor(maxCount + static_cast<int>(std::ceil(largestBackground)) + 1));

  // Unit u is count u % K at level (u / K) % L and background u / (K L);
  // the units are taken largest b + n first, the longest, so that threads
  // taking them in order finish together.
  const std::size_t levelCount = levels.size();
  const std::size_t countCount = counts.size();
  const std::size_t unitCount = backgrounds.size() * levelCount * countCount;
  auto work = [&](std::size_t u) {
    return backgrounds[u / (countCount * levelCount)] + counts[u % countCount];
  };
  std::vector<std::size_t> order(unitCount);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return work(a) > work(b); });

  // With uncertainties, each background's averaged likelihood, shared by
  // its units.
  const Uncertainties& uncertainties = request.uncertainties;
  std::vector<std::unique_ptr<AveragedLikelihood>> likelihoods;
  if (!uncertainties.known()) {
    for (const double background : backgrounds) {
      likelihoods.push_back(std::make_unique<AveragedLikelihood>(background, uncertainties));
    }
  }
  const double efficiency = uncertainties.efficiency;

  std::vector<CountInterval> intervals(unitCount);
  run({unitCount, 0, 100}, [&](std::size_t i) {
    const std::size_t u = order[i];
    const std::size_t background = u / (countCount * levelCount);
    const double cl = levels[(u / countCount) % levelCount];
    const int n = counts[u % countCount];
    std::vector<MuStretch> accepted;
    if (!likelihoods.empty()) {
      accepted = uncertainStretches(*likelihoods[background], cl, n);
    } else {
      accepted = acceptedStretches(AcceptanceRegions(tables, backgrounds[background]), cl, n);
      // Under convention A the last stretch is taken to end at the upper
      // limit, which can lie above the last accepted mu of b itself.
      if (conventions.nonIncreasing) {
        accepted.back().to =
            std::max(accepted.back().to, windowUpperLimit(tables, windows[background], cl, n,
                                                          conventions.reading));
      }
      // The limits found are in mu = e s.
      for (MuStretch& stretch : accepted) {
        stretch.from /= efficiency;
        stretch.to /= efficiency;
      }
    }
    intervals[u] = {n, accepted.front().from, accepted.back().to, std::move(accepted)};
  });

  IntervalGrid grid{counts, backgrounds, levels, {}};
  grid.intervals.resize(backgrounds.size());
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    grid.intervals[i].resize(levelCount);
    for (std::size_t j = 0; j < levelCount; ++j) {
      for (std::size_t k = 0; k < countCount; ++k) {
        grid.intervals[i][j].push_back(std::move(intervals[(i * levelCount + j) * countCount + k]));
      }
    }
  }
  return grid;
}

}  // namespace fctable
