// The slow reference of the construction tests: the region evaluated on a
// fine grid of mu.
#include "brute_force.h"

namespace fctable::testing {

std::vector<MuStretch> bruteForceStretches(const AcceptanceRegions& regions, double cl, int n,
                                           double muMax, double step) {
  std::vector<MuStretch> runs;
  bool inside = false;
  for (long k = 0;; ++k) {
    const double mu = static_cast<double>(k) * step;
    if (mu > muMax) break;
    const bool accepted = regions.region(mu, cl).contains(n);
    if (accepted && !inside) runs.push_back({mu, mu});
    if (accepted) runs.back().to = mu;
    inside = accepted;
  }
  return runs;
}

}  // namespace fctable::testing
