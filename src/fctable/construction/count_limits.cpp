// The interval of one observed count under convention A.
#include <algorithm>
#include <vector>

#include "sensitivities.h"

namespace fctable {

MuInterval countLimits(int n, double background, double cl, const Conventions& conventions,
                       const PassRunner& run) {
  const std::vector<double> window = backgroundWindow(background, conventions);
  const CountTables counts(CountTables::capacityFor(n + static_cast<int>(window.back()) + 1));
  std::vector<MuInterval> intervals(window.size());
  run({window.size(), 0, 100}, [&](std::size_t i) {
    intervals[i] = countInterval(AcceptanceRegions(counts, window[i]), cl, n, conventions.muStep);
  });
  MuInterval result = intervals.front();
  for (const MuInterval& interval : intervals) result.upper = std::max(result.upper, interval.upper);
  return result;
}

}  // namespace fctable
