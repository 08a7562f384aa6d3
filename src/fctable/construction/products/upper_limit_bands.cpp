// The median and central bands of the upper limit under background only.
#include "fcsens/bands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "background_window.h"
#include "count_model.h"
#include "poisson_tail.h"
#include "request_checks.h"

namespace fctable {

// Returns the first limit, in sorted order, at which the running sum of probabilities reaches p
// times their total, so the probabilities need not sum to one. For example, limits {3, 1, 2} with
// probabilities {0.2, 0.5, 0.3} and p = 0.5 sort to 1, 2, 3, the sum reaches 0.5 at the first, and
// 1 is returned.
double limitQuantile(const std::vector<double>& limits, const std::vector<double>& probabilities,
                     double p) {
  // NaN (an empty confidence set) first, then increasing limits.
  std::vector<std::size_t> order(limits.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Two NaNs compare equal, which keeps the ordering strict and weak for the sort.
    if (std::isnan(limits[a]) || std::isnan(limits[b])) {
      return std::isnan(limits[a]) && !std::isnan(limits[b]);
    }
    return limits[a] < limits[b];
  });
  const double total = std::accumulate(probabilities.begin(), probabilities.end(), 0.0);
  double below = 0.0;
  for (const std::size_t k : order) {
    below += probabilities[k];
    if (below >= p * total) return limits[k];
  }
  // Reached when rounding leaves the running sum just short of p times total. The largest limit is
  // then returned.
  return limits[order.back()];
}

BandsGrid computeUpperLimitBands(const SensitivityRequest& request, const PassRunner& run) {
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  checkBackgrounds(backgrounds);
  checkLevels(levels);
  std::vector<std::vector<double>> windows;
  double largestBackground = 0.0;
  for (const double background : backgrounds) {
    windows.push_back(backgroundWindow(background, request.conventions));
    // The last point of each window is its largest, so the models cover every background a unit
    // may ask for.
    largestBackground = std::max(largestBackground, windows.back().back());
  }
  const CountModels models(request.uncertainties, 0, 0.0, largestBackground);
  BandsGrid grid{backgrounds, levels, {},
                 applyConventions(request.conventions, ConventionScope::Averages,
                                  backgrounds.empty() || models.at(backgrounds.front())->hasConventionA())};
  grid.bands.assign(backgrounds.size(), std::vector<UpperLimitBands>(levels.size()));
  // Each tail is half of what a band leaves out, so a band runs from quantile(tail) to quantile(1
  // - tail).
  const double narrowTail = (1.0 - kNarrowBand) / 2.0;
  const double wideTail = (1.0 - kWideBand) / 2.0;

  // A unit per background and level: the limits of the counts whose weight
  // matters, as the average takes them (at the window's first point, raised
  // by convention A where it may move them, rounded by convention B), then
  // their quantiles.
  run({backgrounds.size() * levels.size(), 0, 100}, [&](std::size_t unit) {
    // Units run background-major; with 3 levels, unit 7 is background 2 at level 1.
    const std::size_t i = unit / levels.size();
    const double cl = levels[unit % levels.size()];
    const std::vector<double>& window = windows[i];
    const std::unique_ptr<CountModel> model = models.at(window.front());
    // The weights come from the background itself, while the limits come from the window's first
    // point.
    std::vector<double> weights = models.at(backgrounds[i])->noSignalWeights();
    const int lowest = static_cast<int>(firstWeightThatMatters(weights));
    const int highest = static_cast<int>(weights.size()) - 1;
    // After the erase, weights[k] pairs with limits[k], both for count lowest + k.
    weights.erase(weights.begin(), weights.begin() + lowest);
    std::vector<double> limits = model->upperLimits(cl, lowest, highest);
    if (grid.applied.nonIncreasing) {
      // Counts above highestCountRaised keep their limit at the window's first point.
      const int moving = std::min(highest, model->highestCountRaised(window.back()));
      if (moving >= lowest) {
        const std::vector<double> atEnd =
            model->atBackground(window.back())->upperLimits(cl, lowest, moving);
        for (int n = lowest; n <= moving; ++n) {
          double& limit = limits[static_cast<std::size_t>(n - lowest)];
          limit = model->windowUpperLimit(n, cl, window, grid.applied.reading, limit,
                                          atEnd[static_cast<std::size_t>(n - lowest)]);
        }
      }
    }
    if (grid.applied.roundLimits) {
      for (double& limit : limits) limit = roundToHundredths(limit);
    }
    auto quantile = [&](double p) { return limitQuantile(limits, weights, p); };
    // The order is the median, the narrow band's low and high ends, then the wide band's low and
    // high ends.
    grid.bands[i][unit % levels.size()] = {quantile(0.5), quantile(narrowTail),
                                           quantile(1.0 - narrowTail), quantile(wideTail),
                                           quantile(1.0 - wideTail)};
  });
  return grid;
}

}  // namespace fctable
