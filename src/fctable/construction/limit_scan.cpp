// Limits in mu from the acceptance regions of one background: mu is scanned
// on a grid and every limit refined by bisection.
#include "construction.h"
#include "grid_scan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fctable {
namespace {

// As mu grows the lowest count of a region can fall back, and a count it
// had left is accepted again: that is where the accepted mu of a count have
// gaps. Above the background it falls back by one at most. Below it, it can
// fall back by many (7 for b = 15.6 at 68.27%, 35 for b = 110.5): the counts
// under b share mu_best = 0, their ratios R differ little, and when the region
// needs a little more probability it takes a whole run of them. It has never
// been seen to fall back once it is past b. So a scan goes on until the
// lowest count is this far past both the count it is for and b.
constexpr int kScanMargin = 2;

// Limits are refined until they are known to within this.
constexpr double kTolerance = 5e-12;

// A stretch of grid points with the same region.
struct Run {
  CountRange counts;
  long firstStep;
  long lastStep;
};

// Calls onRun for every run of equal regions on the grid mu = k muStep, from
// mu = 0 until the lowest count of the region passes stopCount + kScanMargin
// and ceil(b) + kScanMargin.
// Grid points inside the stable span of an evaluated region are not
// evaluated again: their region is certainly the same.
template <typename OnRun>
void scanRuns(const AcceptanceRegions& regions, double cl, double muStep, int stopCount,
              OnRun onRun) {
  const int lastLow =
      std::max(stopCount, static_cast<int>(std::ceil(regions.background()))) + kScanMargin;
  Run run{};
  for (long step = 0;;) {
    const double mu = static_cast<double>(step) * muStep;
    const RegionState state = regions.evaluate(mu, cl);
    const auto skipped = static_cast<long>(regions.stableSpan(state, cl) / muStep);
    if (step > 0 && state.counts == run.counts) {
      run.lastStep = step + skipped;
    } else {
      if (step > 0) onRun(run);
      run = Run{state.counts, step, step + skipped};
    }
    if (state.counts.low > lastLow) break;
    step = run.lastStep + 1;
  }
  onRun(run);
}

// The point between accepting and rejecting mu where n changes state:
// accepted at `inside`, rejected at `outside`, both ends moving inward until
// they are kTolerance apart.
//
// Going up in mu, an accepting point certifies its whole stable span, which
// usually ends just short of the change: the inside end jumps there, and the
// next probe goes an eighth of the jump beyond it. When that probe rejects,
// the new inside point is evaluated for a span of its own. A span of zero
// (the change is closer than the margins can resolve), or a bracket that
// failed to halve in three probes, makes the next probe halve it. Going down
// in mu (the lower limit) it is plain halving.
double refine(const AcceptanceRegions& regions, double cl, int n, double inside,
              double outside) {
  const bool upward = outside > inside;
  bool insideEvaluated = true;
  bool lastRejected = false;
  double lastSpan = 0.25 * std::abs(outside - inside);
  double checkpoint = std::abs(outside - inside);
  for (int probe = 1; std::abs(outside - inside) > kTolerance; ++probe) {
    const double mid = 0.5 * (inside + outside);
    bool halve = !upward;
    if (probe % 3 == 0) {
      const double width = std::abs(outside - inside);
      halve = halve || width > 0.5 * checkpoint;
      checkpoint = width;
    }
    double x = mid;
    if (!halve) {
      if (lastRejected && !insideEvaluated) {
        x = inside;
      } else if (lastSpan > 0.0) {
        x = std::min(mid, inside + std::max(0.125 * lastSpan, 0.5 * kTolerance));
      }
    }
    if (x == outside || (x == inside && insideEvaluated)) break;  // no double in between
    const RegionState state = regions.evaluate(x, cl);
    lastRejected = !state.counts.contains(n);
    if (lastRejected) {
      outside = x;
      continue;
    }
    inside = x;
    insideEvaluated = true;
    if (upward) {
      lastSpan = regions.stableSpan(state, cl);
      if (lastSpan > 0.0 && x + lastSpan < outside) {
        inside = x + lastSpan;
        insideEvaluated = false;
      }
    }
  }
  return inside;
}

double gridPoint(long step, double muStep) { return static_cast<double>(step) * muStep; }

}  // namespace

std::vector<long> upperLimitSteps(const AcceptanceRegions& regions, double cl, int maxCount,
                                  double muStep) {
  const auto size = static_cast<std::size_t>(maxCount) + 1;
  std::vector<long> lastStep(size, -1);
  scanRuns(regions, cl, muStep, maxCount, [&](const Run& run) {
    for (int n = std::max(run.counts.low, 0); n <= std::min(run.counts.high, maxCount); ++n) {
      lastStep[static_cast<std::size_t>(n)] = run.lastStep;
    }
  });
  if (std::find(lastStep.begin(), lastStep.end(), -1L) != lastStep.end()) {
    throw std::logic_error("count never accepted on the scan grid");
  }
  return lastStep;
}

double refineUpperLimit(const AcceptanceRegions& regions, double cl, int n, long lastStep,
                        double muStep) {
  return refine(regions, cl, n, gridPoint(lastStep, muStep), gridPoint(lastStep + 1, muStep));
}

std::vector<double> upperLimits(const AcceptanceRegions& regions, double cl, int maxCount,
                                double muStep) {
  const std::vector<long> steps = upperLimitSteps(regions, cl, maxCount, muStep);
  std::vector<double> limits(steps.size());
  for (std::size_t n = 0; n < steps.size(); ++n) {
    limits[n] = refineUpperLimit(regions, cl, static_cast<int>(n), steps[n], muStep);
  }
  return limits;
}

MuInterval countInterval(const AcceptanceRegions& regions, double cl, int n, double muStep) {
  long firstStep = -1;
  long lastStep = -1;
  scanRuns(regions, cl, muStep, n, [&](const Run& run) {
    if (!run.counts.contains(n)) return;
    if (firstStep < 0) firstStep = run.firstStep;
    lastStep = run.lastStep;
  });
  if (firstStep < 0) throw std::logic_error("count never accepted on the scan grid");

  const double upper = refineUpperLimit(regions, cl, n, lastStep, muStep);
  // The lower limit lies between the first accepting grid point and the one
  // before it, unless mu = 0 itself is accepted.
  const double lower = firstStep == 0 ? 0.0
                                      : refine(regions, cl, n, gridPoint(firstStep, muStep),
                                               gridPoint(firstStep - 1, muStep));
  return {lower, upper};
}

std::vector<StepRun> acceptingRuns(const AcceptanceRegions& regions, double cl, int n,
                                   double muStep) {
  std::vector<StepRun> runs;
  scanRuns(regions, cl, muStep, n, [&](const Run& run) {
    if (!run.counts.contains(n)) return;
    if (!runs.empty() && runs.back().lastStep + 1 == run.firstStep) {
      runs.back().lastStep = run.lastStep;
    } else {
      runs.push_back({run.firstStep, run.lastStep});
    }
  });
  return runs;
}

double refineChange(const AcceptanceRegions& regions, double cl, int n, double inside,
                    double outside) {
  return refine(regions, cl, n, inside, outside);
}

}  // namespace fctable
