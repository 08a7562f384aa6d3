// The median and central bands of the upper limit under background only.
#include "fcsens/bands.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "count_model.h"
#include "fcsens/intervals.h"
#include "poisson_tail.h"
#include "request_checks.h"

namespace fctable {

double limitQuantile(const std::vector<double>& limits, const std::vector<double>& probabilities,
                     double p) {
  // NaN (an empty confidence set) first, then increasing limits.
  std::vector<std::size_t> order(limits.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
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
  return limits[order.back()];
}

BandsGrid computeUpperLimitBands(const SensitivityRequest& request, const PassRunner& run) {
  checkBackgrounds(request.backgrounds);
  checkLevels(request.levels);
  double largest = 0.0;
  for (const double background : request.backgrounds) largest = std::max(largest, background);
  const CountModels models(request.uncertainties, 0, 0.0, largest);
  BandsGrid grid{request.backgrounds, request.levels, {},
                 applyConventions(request.conventions, ConventionScope::Averages,
                                  models.haveConventionA())};
  const double narrowTail = (1.0 - kNarrowBand) / 2.0;
  const double wideTail = (1.0 - kWideBand) / 2.0;
  for (const double background : request.backgrounds) {
    // The counts without signal whose weight matters, as the average takes
    // them.
    std::vector<double> weights = models.at(background)->noSignalWeights();
    const std::size_t lowest = firstWeightThatMatters(weights);
    weights.erase(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(lowest));
    std::vector<int> counts(weights.size());
    std::iota(counts.begin(), counts.end(), static_cast<int>(lowest));
    const IntervalGrid intervals = computeIntervals(
        {counts, {background}, request.levels, request.conventions, request.uncertainties}, run);
    std::vector<UpperLimitBands>& row = grid.bands.emplace_back();
    for (const std::vector<CountInterval>& atLevel : intervals.intervals.front()) {
      std::vector<double> limits;
      for (const CountInterval& interval : atLevel) {
        limits.push_back(grid.applied.roundLimits ? roundToHundredths(interval.upper)
                                                  : interval.upper);
      }
      auto quantile = [&](double p) { return limitQuantile(limits, weights, p); };
      row.push_back({quantile(0.5), quantile(narrowTail), quantile(1.0 - narrowTail),
                     quantile(wideTail), quantile(1.0 - wideTail)});
    }
  }
  return grid;
}

}  // namespace fctable
