// The exact coverage of the intervals of one background and level: no Monte
// Carlo, the Poisson probabilities of the counts whose interval holds mu.
#include "fcsens/coverage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "count_model.h"
#include "poisson_tail.h"
#include "request_checks.h"

namespace fctable {
namespace {

// Inner points of a stretch whose covered counts are not one run.
constexpr int kInnerSamples = 64;

}  // namespace

Coverage::Coverage(std::shared_ptr<const CountModel> model, double muTo,
                   std::vector<CountInterval> intervals, AppliedConventions applied)
    : model_(std::move(model)),
      muTo_(muTo),
      intervals_(std::move(intervals)),
      applied_(applied) {}

double Coverage::background() const { return model_->background(); }

// Sums P(n | mu) over the counts whose interval holds setAt; keeping the tested point apart from
// mu lets justAbove and justBelow test membership kSameJump to either side while the probabilities
// stay at mu, giving the one-sided values at a jump.
double Coverage::covering(double setAt, double mu) const {
  double total = 0.0;
  for (const CountInterval& interval : intervals_) {
    if (interval.lower <= setAt && setAt <= interval.upper)
      total += model_->probability(interval.n, mu);
  }
  return total;
}

double Coverage::at(double mu) const { return covering(mu, mu); }

double Coverage::justAbove(double mu) const { return covering(mu + kSameJump, mu); }

double Coverage::justBelow(double mu) const { return covering(mu - kSameJump, mu); }

// Interval ends strictly inside (from, to), sorted, with an end within kSameJump of the last one
// kept merged into it: the only places where the set of covered counts changes.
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
  // Needs from <= to <= muTo_; the negated test also refuses a NaN end.
  if (!(from <= to && to <= muTo_)) {
    throw std::invalid_argument("coverage range outside the computed one");
  }
  CoverageMinimum lowest{at(from), from, CoverageMinimum::Side::At};
  auto consider = [&lowest](double coverage, double mu, CoverageMinimum::Side side) {
    // Strict comparison keeps the first point found among equal coverages.
    if (coverage < lowest.coverage) lowest = {coverage, mu, side};
  };
  consider(at(to), to, CoverageMinimum::Side::At);
  std::vector<double> points{from};
  for (const double jump : jumps(from, to)) points.push_back(jump);
  // When to equals from the points are just {from} and the loop below does nothing.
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
    // When the covered counts form one run the piece's minimum is taken to lie at its ends,
    // already considered: {3, 4, 5} gives 5 - 3 + 1 = 3 = covered and is skipped, while {3, 5}
    // gives 3 against 2, and an empty set, is sampled.
    if (covered > 0 && last - first + 1 == covered) continue;
    for (int k = 1; k <= kInnerSamples; ++k) {
      // Points k / 65 of the way along the piece for k = 1 .. 64, its ends excluded.
      const double inner = mu + (next - mu) * k / (kInnerSamples + 1);
      consider(at(inner), inner, CoverageMinimum::Side::At);
    }
  }
  return lowest;
}

// Builds the model to reach e muTo + b and refuses means beyond the belt's, then computes
// intervals for counts 0 to the count past which P at e muTo + b is tail, at this single
// background and level.
Coverage computeCoverage(double background, double cl, double muTo, const Conventions& conventions,
                         const PassRunner& run, const Uncertainties& uncertainties) {
  checkBackgrounds({background});
  checkLevels({cl});
  checkSignals({muTo});
  std::shared_ptr<const CountModel> model =
      CountModels(uncertainties, 0, muTo, background).at(background);
  if (!(model->expectedCount(muTo) <= kMaxBeltMean)) {
    throw std::invalid_argument("signal mean outside 0 to the belt's largest mean");
  }
  // The counts whose probability at e muTo + b is more than the tail.
  const int maxCount = static_cast<int>(poissonWeights(model->expectedCount(muTo)).size()) - 1;
  IntervalRequest request{{}, {background}, {cl}, conventions, uncertainties};
  for (int n = 0; n <= maxCount; ++n) request.counts.push_back(n);
  IntervalGrid grid = computeIntervals(request, run);
  // The model is moved only after its last use above; the Coverage then owns its share of it.
  return Coverage(std::move(model), muTo, std::move(grid.intervals[0][0]), grid.applied);
}

}  // namespace fctable
