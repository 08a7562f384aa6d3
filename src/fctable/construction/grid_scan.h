// Entry points of the grid scan (limit_scan.cpp) for the construction's own
// files; not part of its interface.
#pragma once

#include <vector>

#include "construction.h"

namespace fctable {

// The grid points k muStep with firstStep <= k <= lastStep.
struct StepRun {
  long firstStep;
  long lastStep;
};

// The runs of grid points whose region holds n, in increasing mu, adjacent
// runs merged, from mu = 0 until n can no longer be accepted.
std::vector<StepRun> acceptingRuns(const AcceptanceRegions& regions, double cl, int n,
                                   double muStep);

// Where n changes between accepted (at `inside`) and rejected (at
// `outside`), to within the scan's tolerance; inside < outside or the reverse.
double refineChange(const AcceptanceRegions& regions, double cl, int n, double inside,
                    double outside);

}  // namespace fctable
