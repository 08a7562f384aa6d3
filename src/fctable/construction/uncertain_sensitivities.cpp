// Average upper limits with uncertainties: the sum over n of q(n | 0) UL(n),
// each upper limit the end of the last accepted stretch of n.
#include "uncertain_sensitivities.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace fctable {

// The weights are q(n | 0) up to countsAt(0). Trailing counts are dropped while their summed
// weight stays below kPoissonTail, so the kept size sets the highest count whose limit is
// computed.
std::vector<double> averagedWeights(const AveragedLikelihood& likelihood) {
  std::vector<double> weights = likelihood.probabilities(0.0, likelihood.countsAt(0.0));
  double tail = 0.0;
  // The size test keeps at least one count, even when every weight is tiny.
  while (weights.size() > 1 && tail + weights.back() < kPoissonTail) {
    tail += weights.back();
    weights.pop_back();
  }
  return weights;
}

SensitivityGrid uncertainSensitivities(const SensitivityRequest& request, const PassRunner& run) {
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  struct Unit {
    std::size_t background;
    std::size_t level;
    int n;
  };
  // Held by pointer because AveragedLikelihood cannot be copied.
  std::vector<std::unique_ptr<AveragedLikelihood>> likelihoods;
  std::vector<std::vector<double>> weights;
  std::vector<Unit> units;
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    likelihoods.push_back(std::make_unique<AveragedLikelihood>(backgrounds[i], request.uncertainties));
    weights.push_back(averagedWeights(*likelihoods.back()));
    // Counts below this first weight that matters get no unit and add nothing to the sums.
    const int lowest = static_cast<int>(firstWeightThatMatters(weights.back()));
    for (std::size_t j = 0; j < levels.size(); ++j) {
      for (int n = lowest; n < static_cast<int>(weights.back().size()); ++n) {
        units.push_back({i, j, n});
      }
    }
  }
  // The largest counts, the longest units, first.
  std::stable_sort(units.begin(), units.end(), [&](const Unit& a, const Unit& b) {
    return backgrounds[a.background] + a.n > backgrounds[b.background] + b.n;
  });
  std::vector<double> limits(units.size());
  // Each unit writes only its own slot of limits, so the units need no ordering or locking between
  // them.
  run({units.size(), 0, 100}, [&](std::size_t u) {
    const Unit& unit = units[u];
    // The upper limit is the end of the last accepted stretch of n.
    limits[u] = uncertainStretches(*likelihoods[unit.background], levels[unit.level], unit.n)
                    .back()
                    .to;
  });

  SensitivityGrid grid{backgrounds, levels, {}};
  grid.values.assign(backgrounds.size(), std::vector<double>(levels.size(), 0.0));
  // Summed in increasing n for each value, as the known-background sums are.
  std::vector<std::size_t> order(units.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return units[a].n < units[b].n; });
  // A stable sort on n alone keeps the creation order among equal n.
  for (const std::size_t u : order) {
    const Unit& unit = units[u];
    double limit = limits[u];
    // Convention B rounds each limit before it is weighted. For example, a weight of 0.2 and a
    // limit of 2.347 add 0.2 × 2.35 = 0.47.
    if (request.conventions.roundLimits) limit = roundToHundredths(limit);
    grid.values[unit.background][unit.level] +=
        weights[unit.background][static_cast<std::size_t>(unit.n)] * limit;
  }
  return grid;
}

}  // namespace fctable
