// The stretches of accepted mu of a count at one known background, and its
// upper limit, found exactly: the band of counts ranked before it followed
// through every rank crossing, no grid in mu.
#pragma once

#include <vector>

#include "acceptance_regions.h"
#include "fcsens/intervals.h"

namespace fctable {

// Every stretch [from, to] of mu >= 0 whose acceptance region holds n, in
// increasing mu: one stretch when the accepted mu have no gap. The region
// holds n exactly when the counts ranked before n hold less than cl; those
// counts are a band next to n that changes only where n and another count
// swap ranks (a closed-form mean), and between two such changes the band's
// probability rises and falls once. So every end is a rank crossing or a
// crossing of the level, and nothing is sampled. The first stretch begins
// at the lower limit of n, the last ends at its upper limit. None when n is
// never accepted (only at levels far below those of the tables).
std::vector<MuStretch> acceptedStretches(const AcceptanceRegions& regions, double cl, int n);

// The upper limit of n: the end of its last accepted stretch, found by
// walking down from where n is certainly no longer accepted.
double upperLimit(const AcceptanceRegions& regions, double cl, int n);

// The upper limit of n in s = mu + b at one background.
double upperLimitMean(const CountTables& counts, double background, double cl, int n);

// The limits of n = lowestCount .. maxCount in s = mu + b: element i is
// that of lowestCount + i. In s they never fall as n rises, so each count is
// looked for beneath the limit of the one above: the list costs little more
// than one walk.
std::vector<double> upperLimitMeans(const AcceptanceRegions& regions, double cl, int lowestCount,
                                    int maxCount);

// The upper limits of n = 0 .. maxCount, each equal to upperLimit.
std::vector<double> upperLimits(const AcceptanceRegions& regions, double cl, int maxCount);

}  // namespace fctable
