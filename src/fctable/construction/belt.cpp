// The acceptance regions of a list of mu at one background.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "construction.h"

namespace fctable {

std::vector<BeltRegion> beltRegions(double background, double cl, const std::vector<double>& mus) {
  double largest = 0.0;
  for (const double mu : mus) {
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
    belt.push_back({mu, state.counts, state.probability});
  }
  return belt;
}

}  // namespace fctable
