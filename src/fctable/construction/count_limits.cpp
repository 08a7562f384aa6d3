// The interval of one observed count under convention A.
#include <vector>

#include "sensitivities.h"
#include "window_maximum.h"

namespace fctable {

// The interval is taken at the window's first background. It runs as a single unit so that the
// runner still reports progress. Under convention A the upper end is replaced by the window's
// upper limit.
MuInterval countLimits(int n, double background, double cl, const Conventions& conventions,
                       const PassRunner& run) {
  const std::vector<double> window = backgroundWindow(background, conventions);
  // The largest background of the window is truncated here, and the + 1 covers the dropped
  // fraction.
  const CountTables counts(CountTables::capacityFor(n + static_cast<int>(window.back()) + 1));
  MuInterval interval{};
  run({1, 0, 100}, [&](std::size_t) {
    const std::vector<MuStretch> stretches =
        acceptedStretches(AcceptanceRegions(counts, window.front()), cl, n);
    interval = {stretches.front().from, stretches.back().to};
    if (conventions.nonIncreasing) {
      interval.upper = windowUpperLimit(counts, window, cl, n, conventions.reading);
    }
  });
  return interval;
}

}  // namespace fctable
