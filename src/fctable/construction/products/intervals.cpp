// The intervals and accepted stretches of many counts, backgrounds and
// levels at once.
#include "fcsens/intervals.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "background_window.h"
#include "count_model.h"
#include "request_checks.h"

namespace fctable {

IntervalGrid computeIntervals(const IntervalRequest& request, const PassRunner& run) {
  const auto& counts = request.counts;
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  checkCounts(counts);
  checkBackgrounds(backgrounds);
  checkLevels(levels);

  std::vector<std::vector<double>> windows;
  double largestBackground = 0.0;
  for (const double background : backgrounds) {
    windows.push_back(backgroundWindow(background, request.conventions));
    largestBackground = std::max(largestBackground, windows.back().back());
  }
  const int maxCount = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  const CountModels models(request.uncertainties, maxCount, 0.0, largestBackground);
  std::vector<std::unique_ptr<CountModel>> modelOf;
  for (const double background : backgrounds) modelOf.push_back(models.at(background));
  const AppliedConventions applied =
      applyConventions(request.conventions, ConventionScope::Intervals,
                       modelOf.empty() || modelOf.front()->hasConventionA());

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

  std::vector<CountInterval> intervals(unitCount);
  run({unitCount, 0, 100}, [&](std::size_t i) {
    const std::size_t u = order[i];
    const std::size_t b = u / (countCount * levelCount);
    const double cl = levels[(u / countCount) % levelCount];
    const int n = counts[u % countCount];
    const CountModel& model = *modelOf[b];
    // With convention A most of a unit's time can go to its window.
    std::optional<UnitProgressShare> walk;
    if (applied.nonIncreasing) walk.emplace(0.0, 0.1);
    std::vector<MuStretch> accepted = model.acceptedStretches(n, cl);
    walk.reset();
    if (accepted.empty()) {
      const double none = std::numeric_limits<double>::quiet_NaN();
      intervals[u] = {n, none, none, {}};
      return;
    }
    if (applied.nonIncreasing) {
      // The upper limit can lie above the last accepted mu of b itself: the
      // last stretch is then taken to end there.
      const std::vector<double>& window = windows[b];
      const UnitProgressShare windowShare(0.1, 1.0);
      double toLimit = std::numeric_limits<double>::quiet_NaN();
      try {
        toLimit = model.atBackground(window.back())->upperLimits(cl, n, n).front();
      } catch (const std::logic_error&) {
        // No mu accepts n at b + 1 (at a very low level).
      }
      accepted.back().to = std::max(
          accepted.back().to,
          model.windowUpperLimit(n, cl, window, applied.reading,
                                 model.upperLimits(cl, n, n).front(), toLimit));
    }
    intervals[u] = {n, accepted.front().from, accepted.back().to, std::move(accepted)};
  });

  IntervalGrid grid{counts, backgrounds, levels, {}, applied};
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

CountInterval computeInterval(int n, double background, double cl, const Conventions& conventions,
                              const PassRunner& run, const Uncertainties& uncertainties) {
  IntervalGrid grid = computeIntervals({{n}, {background}, {cl}, conventions, uncertainties}, run);
  return std::move(grid.intervals[0][0][0]);
}

}  // namespace fctable
