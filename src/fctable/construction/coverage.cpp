// The exact coverage of the intervals of one background and level: no Monte
// Carlo, the Poisson probabilities of the counts whose interval holds mu.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sensitivities.h"

namespace fctable {
namespace {

// A zero or negative mean puts all probability on n = 0. Otherwise lgamma gives log n!.
double poisson(int n, double mean) {
  if (mean <= 0.0) return n == 0 ? 1.0 : 0.0;
  const double x = static_cast<double>(n);
  return std::exp(x * std::log(mean) - mean - std::lgamma(x + 1.0));
}

// Inner points of a stretch whose covered counts are not one run.
constexpr int kInnerSamples = 64;

}  // namespace

Coverage::Coverage(double background, double muTo, std::vector<CountInterval> intervals,
                   double efficiency)
    : background_(background),
      muTo_(muTo),
      intervals_(std::move(intervals)),
      efficiency_(efficiency) {}

// Sums P(n | e mu + b) over the counts whose interval holds setAt. Keeping setAt apart from mu
// lets the one-sided values at an interval end be taken.
double Coverage::covering(double setAt, double mu) const {
  double total = 0.0;
  for (const CountInterval& interval : intervals_) {
    if (interval.lower <= setAt && setAt <= interval.upper)
      total += poisson(interval.n, efficiency_ * mu + background_);
  }
  return total;
}

double Coverage::at(double mu) const { return covering(mu, mu); }

// Coverage as mu is approached from above or below an interval end. The intervals are taken
// kSameJump to that side, and the probabilities at mu itself.
double Coverage::justAbove(double mu) const { return covering(mu + kSameJump, mu); }

double Coverage::justBelow(double mu) const { return covering(mu - kSameJump, mu); }

// Interval ends strictly inside (from, to), sorted. An end within kSameJump of the last one kept
// is merged into it: ends 1.0 and 1.0 + kSameJump / 2 give one jump.
std::vector<double> Coverage::jumps(double from, double to) const {
  std::vector<double> ends;
  for (const CountInterval& interval : intervals_) {
    for (const double end : {interval.lower, interval.upper}) {
      if (from < end && end < to) ends.push_back(end);
    }
  }
  std::sort(ends.begin(), ends.end());
  std::vector<double> distinct;
  for (const double end : ends) {
    if (distinct.empty() || end - distinct.back() > kSameJump) distinct.push_back(end);
  }
  return distinct;
}

CoverageMinimum Coverage::minimum(double from, double to) const {
  if (!(from <= to && to <= muTo_)) {
    throw std::invalid_argument("coverage range outside the computed one");
  }
  // Both ends of the range are candidates. A tie keeps the earlier candidate, because consider
  // only replaces on a strictly lower value.
  CoverageMinimum lowest{at(from), from, CoverageMinimum::Side::At};
  auto consider = [&lowest](double coverage, double mu, CoverageMinimum::Side side) {
    if (coverage < lowest.coverage) lowest = {coverage, mu, side};
  };
  consider(at(to), to, CoverageMinimum::Side::At);
  std::vector<double> points{from};
  for (const double jump : jumps(from, to)) points.push_back(jump);
  if (to > from) points.push_back(to);
  for (std::size_t p = 0; p + 1 < points.size(); ++p) {
    const double mu = points[p];
    const double next = points[p + 1];
    consider(justAbove(mu), mu, CoverageMinimum::Side::Above);
    consider(justBelow(next), next, CoverageMinimum::Side::Below);
    // Between the two the counts covered are fixed.
    const double middle = 0.5 * (mu + next);
    int first = -1;
    int last = -1;
    int covered = 0;
    for (const CountInterval& interval : intervals_) {
      if (interval.lower <= middle && middle <= interval.upper) {
        first = first < 0 ? interval.n : std::min(first, interval.n);
        last = std::max(last, interval.n);
        ++covered;
      }
    }
    // A contiguous run of covered counts is taken to reach its lowest coverage at the piece's
    // ends, which are already checked. Any other covered set is sampled at 64 evenly spaced inner
    // points.
    if (covered > 0 && last - first + 1 == covered) continue;
    for (int k = 1; k <= kInnerSamples; ++k) {
      const double inner = mu + (next - mu) * k / (kInnerSamples + 1);
      consider(at(inner), inner, CoverageMinimum::Side::At);
    }
  }
  return lowest;
}

Coverage computeCoverage(double background, double cl, double muTo, const Conventions& conventions,
                         const PassRunner& run, const Uncertainties& uncertainties) {
  checkUncertainties(uncertainties);
  if (!(muTo >= 0.0 && muTo * uncertainties.efficiency + background <= kMaxBeltMean)) {
    throw std::invalid_argument("signal mean outside 0 to the belt's largest mean");
  }
  // Every count that poissonWeights lists at the largest mean, e muTo + b, gets an interval.
  const int maxCount =
      static_cast<int>(poissonWeights(muTo * uncertainties.efficiency + background).size()) - 1;
  IntervalRequest request{{}, {background}, {cl}, conventions, uncertainties};
  for (int n = 0; n <= maxCount; ++n) request.counts.push_back(n);
  IntervalGrid grid = computeIntervals(request, run);
  // The request held one background and one level, so its intervals are all in [0][0].
  return Coverage(background, muTo, std::move(grid.intervals[0][0]), uncertainties.efficiency);
}

}  // namespace fctable
