// Convention A for one count: the largest upper limit over a window of
// backgrounds.
#pragma once

#include <vector>

#include "count_tables.h"
#include "fcsens/conventions.h"

namespace fctable {

// The largest UL(n; b') over the window (backgroundWindow: its first and
// last entries are the window's ends, and with the Grid reading its entries
// are the b' taken), given the upper limits in s = mu + b' at the two ends.
// UL falls along each tooth, so the grid's largest is at the first b' or at
// the first grid point after a tooth starts (risingBands), the supremum at
// the first b' or at a tooth's start (limitRise). Either takes a handful of
// exact limits instead of one per grid point.
double largestUpperLimit(const CountTables& counts, const std::vector<double>& window, double cl,
                         int n, double fromMean, double toMean, WindowReading reading);

// Convention A's upper limit of n over the window, from the limits at its
// two ends.
double windowUpperLimit(const CountTables& counts, const std::vector<double>& window, double cl,
                        int n, WindowReading reading);

}  // namespace fctable
