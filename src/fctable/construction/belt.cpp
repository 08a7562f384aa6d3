// The acceptance regions of a list of mu at one background.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "construction.h"
#include "uncertainties.h"

namespace fctable {

// Every mu is checked before any region is built, so one bad mu rejects the whole list. One set of
// count tables serves all mu, sized from the largest mean: b = 3 and mus {0, 2.5} give
// capacityFor(ceil(5.5)) = capacityFor(6).
std::vector<BeltRegion> beltRegions(double background, double cl, const std::vector<double>& mus) {
  double largest = 0.0;
  for (const double mu : mus) {
    // Written as a negated test so that a NaN mu fails it too.
    if (!(mu >= 0.0 && mu + background <= kMaxBeltMean)) {
      throw std::invalid_argument("signal mean outside 0 to the belt's largest mean");
    }
    largest = std::max(largest, mu);
  }
  const CountTables counts(
      CountTables::capacityFor(static_cast<int>(std::ceil(largest + background))));
  const AcceptanceRegions regions(counts, background);
  std::vector<BeltRegion> belt;
  belt.reserve(mus.size());
  for (const double mu : mus) {
    const RegionState state = regions.evaluate(mu, cl);
    belt.push_back({mu, state.counts, state.probability, {}});
  }
  return belt;
}

std::vector<BeltRegion> beltRegions(double background, double cl, const std::vector<double>& mus,
                                    const Uncertainties& uncertainties) {
  checkUncertainties(uncertainties);
  // With known uncertainties the efficiency only scales mu, so the plain construction runs on e mu
  // and each row then gets back the caller's mu.
  if (uncertainties.known()) {
    // The expected signal count e s is the known construction's mu.
    std::vector<double> scaled;
    for (const double mu : mus) scaled.push_back(mu * uncertainties.efficiency);
    std::vector<BeltRegion> belt = beltRegions(background, cl, scaled);
    for (std::size_t i = 0; i < belt.size(); ++i) belt[i].mu = mus[i];
    return belt;
  }
  const AveragedLikelihood likelihood(background, uncertainties);
  std::vector<BeltRegion> belt;
  for (const double mu : mus) {
    if (!(mu >= 0.0 && mu * uncertainties.efficiency + background <= kMaxBeltMean)) {
      throw std::invalid_argument("signal mean outside 0 to the belt's largest mean");
    }
    // Checked one mu at a time, so an out-of-range mu throws only after the regions before it are
    // built.
    const UncertainRegion region = uncertainRegion(likelihood, mu, cl);
    BeltRegion row{mu, {region.counts.front(), region.counts.back()}, region.probability, {}};
    // The counts are read as increasing: front and back give n1 and n2, and every count skipped
    // between neighbours goes into missing. For example {2, 3, 6} gives 2..6 with 4 and 5 missing.
    for (std::size_t i = 1; i < region.counts.size(); ++i) {
      for (int m = region.counts[i - 1] + 1; m < region.counts[i]; ++m) row.missing.push_back(m);
    }
    belt.push_back(std::move(row));
  }
  return belt;
}

}  // namespace fctable
