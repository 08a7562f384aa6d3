/*
 * Finds one count's interval over a window of backgrounds. Each task builds the regions of one
 * window background on shared count tables and fills only its own slot. The first entry's interval
 * is then kept, with its upper limit raised to the largest in the window.
 */
#include "count_limits.h"

#include <algorithm>
#include <vector>

#include "acceptance_region.h"
#include "background_window.h"
#include "count_tables.h"

namespace fctable {

MuInterval countLimits(int n, double background, double cl, const Conventions& conventions,
                       unsigned threads, const ProgressObserver& observer) {
  const std::vector<double> window = backgroundWindow(background, conventions);
  // The tables reach n plus the last window background's integer part, plus one.
  const CountTables counts(CountTables::capacityFor(n + static_cast<int>(window.back()) + 1));
  std::vector<MuInterval> intervals(window.size());
  runTasks(
      window.size(), threads,
      [&](std::size_t i) {
        intervals[i] = countInterval(AcceptanceRegions(counts, window[i]), cl, n,
                                     conventions.muStep);
      },
      observer);
  // The lower limit comes from the first window entry alone.
  MuInterval result = intervals.front();
  for (const MuInterval& interval : intervals) result.upper = std::max(result.upper, interval.upper);
  return result;
}

}  // namespace fctable
