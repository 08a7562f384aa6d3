// Limits in the signal mean mu from the acceptance regions of one background:
// mu is scanned on a grid and every limit refined by bisection.
#pragma once

#include <vector>

#include "acceptance_region.h"

namespace fctable {

// An interval in mu: the smallest and the largest mu whose region holds n.
// The set of such mu can have gaps; the interval spans them.
struct MuInterval {
  double lower;
  double upper;
};

// For n = 0 .. maxCount, the grid step k of the last grid point k muStep
// whose region holds n: the upper limit of n lies in [k muStep, (k+1) muStep).
std::vector<long> upperLimitSteps(const AcceptanceRegions& regions, double cl, int maxCount,
                                  double muStep);

// The upper limit of n, bisected within the grid step upperLimitSteps gave.
double refineUpperLimit(const AcceptanceRegions& regions, double cl, int n, long lastStep,
                        double muStep);

// The largest mu whose acceptance region holds n, for n = 0 .. maxCount.
// muStep is the scan grid; a set of accepting mu narrower than it can be
// missed.
std::vector<double> upperLimits(const AcceptanceRegions& regions, double cl, int maxCount,
                                double muStep);

// The interval for one observed count.
MuInterval countInterval(const AcceptanceRegions& regions, double cl, int n, double muStep);

}  // namespace fctable
