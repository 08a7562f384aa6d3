// The paper's conventions, the intervals and the average upper limits
// (sensitivities) computed under them. Pure computation: no I/O, no threads,
// no global state; errors are exceptions. Each computation is cut into
// independent units of work, which the caller may run on threads of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "construction.h"
#include "uncertainties.h"

namespace fctable {

// Two readings of "the largest UL(n; b') over b' in [b, b + 1]".
enum class WindowReading {
  // b' on the grid b, b + step, ..., b + 1 (each rounded to a multiple of
  // 1e-9): the published tables' reading, with step 0.002.
  Grid,
  // Every b' of the window: the supremum, at b or where a tooth starts.
  Supremum,
};

// How the upper limits are turned into the published sensitivities.
struct Conventions {
  // Convention A: UL(n; b) becomes the largest UL(n; b') over b' in
  // [b, b + 1], so that it does not rise with b. UL(n; b') is a saw-tooth in
  // b' (it falls, and jumps up where an accepted island is born above it),
  // so the largest is at b or just after the start of a tooth, found
  // exactly in either reading.
  bool nonIncreasing = true;
  WindowReading reading = WindowReading::Grid;
  double backgroundStep = 0.002;
  // Convention B: each UL(n; b) is rounded to two decimals before averaging.
  bool roundLimits = true;

  bool operator==(const Conventions&) const = default;
};

// The backgrounds b' over which convention A takes the largest upper limit:
// b itself, then b + step, b + 2 step, ... and b + 1, when convention A is on;
// b alone otherwise. Each value is rounded to a multiple of 1e-9, so that
// windows of different backgrounds share their common points exactly.
std::vector<double> backgroundWindow(double background, const Conventions& conventions);

// The value rounded to a multiple of 1e-9, and that multiple.
long long backgroundKey(double background);
double backgroundOfKey(long long key);

// The probability beyond the last Poisson weight is below this.
inline constexpr double kPoissonTail = 1e-12;

// The weights of the average upper limit, P(n; b) for n = 0 .. N, with N the
// first count whose upper tail P(n > N; b) is below kPoissonTail. b = 0 gives
// the single weight 1.
std::vector<double> poissonWeights(double background);

// The weights below the first count that matters sum to less than this:
// their terms of an average upper limit come to less than 1e-30 times the
// largest limit, far below the rounding of the average, so their limits
// need not be computed.
inline constexpr double kNegligibleWeight = 1e-30;

// The first count n with P(0..n; b) >= kNegligibleWeight.
std::size_t firstWeightThatMatters(const std::vector<double>& weights);

// The weights with uncertainties: q(n | 0) for n = 0 .. N, N the first count
// whose upper tail is below kPoissonTail.
std::vector<double> averagedWeights(const AveragedLikelihood& likelihood);

// One pass of a computation: `units` units of work, numbered from 0, that
// depend on nothing but the passes before. The pass takes roughly the share
// [fromPercent, toPercent] of the computation's time, for a progress
// indication.
struct WorkPass {
  std::size_t units;
  std::size_t fromPercent;
  std::size_t toPercent;
};

// Runs unit(i) once for every i of the pass, in any order and on any thread,
// and returns when all have run, passing on an exception a unit throws.
// Units of one pass write only results of their own.
using UnitOfWork = std::function<void(std::size_t unit)>;
using PassRunner = std::function<void(const WorkPass& pass, const UnitOfWork& unit)>;

// Runs every unit of the pass in order on the calling thread.
void runInOrder(const WorkPass& pass, const UnitOfWork& unit);

// [lower, upper] for count n over background b at level cl, one unit of
// work. With convention A the upper limit is the largest over the window of
// backgrounds; the lower limit is always that of b itself. Convention B does
// not apply to a single interval.
MuInterval countLimits(int n, double background, double cl, const Conventions& conventions,
                       const PassRunner& run = runInOrder);

// Limits are in the signal s, whose expected count is e s with e the
// efficiency: with both widths zero they are those of mu = e s. With an
// uncertainty convention A does not apply.
struct SensitivityRequest {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  Conventions conventions;
  Uncertainties uncertainties{};
};

// values[i][j] is the sensitivity at backgrounds[i] and levels[j]:
// the sum over n of P(n; b) UL(n; b) under the request's conventions, with
// q(n | 0) for P(n; b) under uncertainties.
struct SensitivityGrid {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<std::vector<double>> values;
};

// Two passes. The first has one unit per confidence level and per distinct
// end b' of the windows (b, and b + 1 with convention A): the upper limits
// of all counts there, in one walk down the counts. The largest backgrounds,
// the longest units, are numbered first, so that threads taking the units
// in order finish together. The second has one unit per background and
// level: the sum, with convention A looking between the window's ends only
// where the limit in s = mu + b' moved.
SensitivityGrid computeSensitivities(const SensitivityRequest& request,
                                     const PassRunner& run = runInOrder);

// The interval of one count and the stretches of mu accepted at b. Under
// convention A the upper limit can lie above the last accepted mu of b
// itself; the last stretch is then taken to end at the upper limit, so that
// the stretches always run from `lower` to `upper`.
struct CountInterval {
  int n;
  double lower;
  double upper;
  std::vector<MuStretch> stretches;
};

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
};

// The stretches of every count at each background and level, and with
// convention A the largest upper limit over its window, one unit of work
// per count, background and level.
IntervalGrid computeIntervals(const IntervalRequest& request, const PassRunner& run = runInOrder);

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
// P(n > N | e muTo + b) below kPoissonTail, so the sum misses less than
// that for every mu up to muTo. With uncertainties this is the coverage
// when the true efficiency and background are their nominal values, as
// Conrad et al. report it (averaged over their densities it is at least
// the level by construction).
class Coverage {
 public:
  // Interval ends closer than this are one jump of the coverage: each end
  // is exact to a few ulps, and where one count leaves the belt as another
  // joins, their two ends are the same mu.
  static constexpr double kSameJump = 1e-9;

  Coverage(double background, double muTo, std::vector<CountInterval> intervals,
           double efficiency = 1.0);

  double background() const { return background_; }
  const std::vector<CountInterval>& intervals() const { return intervals_; }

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
  // are a run n1..n2 the coverage P(n1..n2 | mu + b) rises then falls (its
  // derivative P(n1-1) - P(n2) changes sign at most once), so nothing lower
  // lies inside. A stretch whose counts are not one run is also sampled at
  // 64 inner points. Exactly at a jump the region is a tie and not counted.
  CoverageMinimum minimum(double from, double to) const;

 private:
  // The sum of P(n | mu + b) over the counts whose interval holds setAt.
  double covering(double setAt, double mu) const;

  double background_;
  double muTo_;
  std::vector<CountInterval> intervals_;
  double efficiency_;
};

// Computes the intervals the coverage needs for true mu up to muTo
// (0 <= muTo, muTo + b <= kMaxBeltMean).
Coverage computeCoverage(double background, double cl, double muTo, const Conventions& conventions,
                         const PassRunner& run = runInOrder, const Uncertainties& uncertainties = {});

}  // namespace fctable
