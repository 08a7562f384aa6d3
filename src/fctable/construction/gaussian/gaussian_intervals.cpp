// The confidence intervals of many measured x and levels at once.
#include "fcsens/gaussian.h"
#include "gaussian_model.h"
#include "request_checks.h"

namespace fctable {

GaussianIntervalGrid computeGaussianIntervals(const GaussianIntervalRequest& request,
                                              const PassRunner& run) {
  // Building the model checks the measurement; the levels and every x are checked next, so any
  // refused input throws before a single unit of work runs.
  const GaussianModel model(request.measurement);
  checkLevels(request.levels);
  for (const double x : request.xs) model.checkX(x);
  const std::size_t xCount = request.xs.size();
  const std::size_t unitCount = request.levels.size() * xCount;
  std::vector<GaussianInterval> intervals(unitCount);
  // Units are level-major: unit u is xs[u % xCount] at levels[u / xCount]. With 3 xs, u = 4 is
  // xs[1] at levels[1]. Each unit writes only its own slot.
  run({unitCount, 0, 100}, [&](std::size_t u) {
    intervals[u] = model.interval(request.xs[u % xCount], request.levels[u / xCount]);
  });
  GaussianIntervalGrid grid{request.measurement, request.xs, request.levels, {},
                            applyConventions({}, ConventionScope::None, false)};
  // Cut the flat vector into one row of xCount per level, giving intervals[j][k].
  for (std::size_t j = 0; j < request.levels.size(); ++j) {
    grid.intervals.emplace_back(intervals.begin() + static_cast<std::ptrdiff_t>(j * xCount),
                                intervals.begin() + static_cast<std::ptrdiff_t>((j + 1) * xCount));
  }
  return grid;
}

GaussianInterval computeGaussianInterval(const GaussianMeasurement& measurement, double x,
                                         double cl) {
  return computeGaussianIntervals({{x}, {cl}, measurement}).intervals[0][0];
}

}  // namespace fctable
