// Slow, independent references for the construction tests: the acceptance
// region evaluated count by count on a fine grid of mu.
#pragma once

#include <vector>

#include "accepted_stretches.h"

namespace fctable::testing {

// The runs of grid points mu = k step, 0 <= mu <= muMax, whose region (built
// by AcceptanceRegions::evaluate, the construction's definition) holds n:
// each run as [first point, last point].
std::vector<MuStretch> bruteForceStretches(const AcceptanceRegions& regions, double cl, int n,
                                           double muMax, double step);

}  // namespace fctable::testing
