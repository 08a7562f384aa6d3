// The exact coverage of the intervals: no Monte Carlo, the probabilities of
// the counts whose interval holds the true mu.
#pragma once

#include <memory>
#include <vector>

#include "conventions.h"
#include "intervals.h"
#include "uncertainties.h"
#include "work_passes.h"

namespace fctable {

class CountModel;

// Where the coverage over a range of mu is lowest: its value, and the mu
// where it is taken or, when the coverage jumps there, approached from one
// side (the value is then the limit of the coverage from that side).
struct CoverageMinimum {
  enum class Side { At, Above, Below };
  double coverage;
  double mu;
  Side side;
};

// The exact coverage of the intervals at one background and level: at a
// true mu, the sum of P(n | e mu + b) over the counts n whose interval
// [lower, upper] holds mu. The intervals are those of computeIntervals
// under the same conventions and uncertainties, for n = 0 .. N with
// P(n > N | e muTo + b) below 1e-12, so the sum misses less than that for
// every mu up to muTo. With uncertainties this is the coverage when the
// true efficiency and background are their nominal values, as Conrad et al.
// report it (averaged over their densities it is at least the level by
// construction).
class Coverage {
 public:
  // Interval ends closer than this are one jump of the coverage: each end
  // is exact to a few ulps, and where one count leaves the belt as another
  // joins, their two ends are the same mu.
  static constexpr double kSameJump = 1e-9;

  Coverage(std::shared_ptr<const CountModel> model, double muTo,
           std::vector<CountInterval> intervals, AppliedConventions applied);

  double background() const;
  const std::vector<CountInterval>& intervals() const { return intervals_; }
  const AppliedConventions& applied() const { return applied_; }

  // The coverage at mu, and its limits as mu' approaches mu from above and
  // from below (the coverage jumps where an interval begins or ends).
  double at(double mu) const;
  double justAbove(double mu) const;
  double justBelow(double mu) const;

  // The mu strictly between `from` and `to` where the coverage jumps,
  // increasing.
  std::vector<double> jumps(double from, double to) const;

  // The lowest coverage over mu in [from, to] (from <= to <= muTo): the
  // least of the coverage at both ends and of its limits on both sides of
  // every jump. Between two jumps the counts covered are fixed; when they
  // are a run n1..n2 the coverage P(n1..n2 | e mu + b) rises then falls
  // (its derivative is proportional to P(n1-1) - P(n2), which changes sign
  // at most once), so nothing lower lies inside. A stretch whose counts are
  // not one run is also sampled at 64 inner points. Exactly at a jump the
  // region is a tie and not counted.
  CoverageMinimum minimum(double from, double to) const;

 private:
  // The sum of P(n | e mu + b) over the counts whose interval holds setAt.
  double covering(double setAt, double mu) const;

  std::shared_ptr<const CountModel> model_;
  double muTo_;
  std::vector<CountInterval> intervals_;
  AppliedConventions applied_;
};

// Computes the intervals the coverage needs for true mu up to muTo
// (0 <= muTo, e muTo + b <= kMaxBeltMean; std::invalid_argument otherwise).
Coverage computeCoverage(double background, double cl, double muTo, const Conventions& conventions,
                         const PassRunner& run = runInOrder, const Uncertainties& uncertainties = {});

}  // namespace fctable
