// Confidence intervals of observed counts: [lower, upper] and every
// stretch of accepted mu between them.
#pragma once

#include <vector>

#include "conventions.h"
#include "uncertainties.h"
#include "work_passes.h"

namespace fctable {

// A stretch of mu, ends included; an end that is a crossing of the level
// is the last mu (to a few ulps) on the accepted side.
struct MuStretch {
  double from;
  double to;
  bool operator==(const MuStretch&) const = default;
};

// The interval of one count and the stretches of mu accepted at b. Under
// convention A the upper limit can lie above the last accepted mu of b
// itself; the last stretch is then taken to end at the upper limit, so that
// the stretches always run from `lower` to `upper`. At a very low level a
// count may be accepted by no mu: its confidence set is empty, with no
// stretches and NaN ends.
struct CountInterval {
  int n;
  double lower;
  double upper;
  std::vector<MuStretch> stretches;
  bool empty() const { return stretches.empty(); }
};

// Limits are in the signal mu, whose expected count is e mu with e the
// efficiency.
struct IntervalRequest {
  std::vector<int> counts;
  std::vector<double> backgrounds;
  std::vector<double> levels;
  Conventions conventions;
  Uncertainties uncertainties{};
};

// intervals[i][j][k] is the interval of counts[k] at backgrounds[i] and
// levels[j].
struct IntervalGrid {
  std::vector<int> counts;
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<std::vector<std::vector<CountInterval>>> intervals;
  AppliedConventions applied;
};

// The stretches of every count at each background and level, and with
// convention A the largest upper limit over its window, one unit of work
// per count, background and level. Throws std::invalid_argument for a
// model outside its bounds.
IntervalGrid computeIntervals(const IntervalRequest& request, const PassRunner& run = runInOrder);

// The interval of one count, as computeIntervals gives it.
CountInterval computeInterval(int n, double background, double cl, const Conventions& conventions,
                              const PassRunner& run = runInOrder,
                              const Uncertainties& uncertainties = {});

}  // namespace fctable
