// The confidence interval in mu for one observed count, as in the paper's
// tables of intervals.
#pragma once

#include "conventions.h"
#include "limit_scan.h"
#include "parallel_tasks.h"

namespace fctable {

// [lower, upper] for count n over background b at level cl. With convention
// A the upper limit is the largest over the backgrounds of the window; the
// lower limit is always that of b itself. Convention B does not apply to a
// single interval.
MuInterval countLimits(int n, double background, double cl, const Conventions& conventions,
                       unsigned threads, const ProgressObserver& observer = {});

}  // namespace fctable
