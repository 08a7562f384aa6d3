// Probabilities of a Poisson count summed over a range of counts, as
// functions of the mean: whether a count is accepted depends on nothing else.
#pragma once

#include <limits>

#include "count_tables.h"

namespace fctable {

// The open upper end of a range of counts.
inline constexpr int kNoEnd = std::numeric_limits<int>::max();

// P(n | s) (poisson.h) with Stirling's error looked up.
double poissonProbability(const CountTables& counts, int n, double mean);

// P(low <= X <= high | s), summed term by term outward from the term
// nearest the mode, which takes up to about 9 sqrt(s) terms; high may be
// kNoEnd. An empty range sums to 0.
double poissonSeriesSum(const CountTables& counts, int low, int high, double mean);

// P(low <= X <= high | s): poissonSeriesSum below a mean of
// kUniformTailsFrom (uniform_tails.h) and for ranges of fewer than 32
// counts; above, from the tails beside the range (their difference on one
// side of the mean, one minus both across it), a handful of operations
// whatever the mean.
double poissonSum(const CountTables& counts, int low, int high, double mean);

// P(low <= X <= high | s) - cl, to a few ulps of the smaller of cl and
// 1 - cl: above cl = 0.5 it is computed from the two tails outside the
// range, below from the range itself. Negative exactly when the range holds
// less than cl.
double levelExcess(const CountTables& counts, int low, int high, double mean, double cl);

// Whether P(low <= X <= high | s) < cl: always the same answer as
// levelExcess(...) < 0, but, where the sums are taken term by term, found
// from partial sums as soon as the rest of the terms cannot change it,
// which is after a few terms unless the sum is close to cl.
bool holdsLessThan(const CountTables& counts, int low, int high, double mean, double cl);

// d/ds P(low <= X <= high | s) = P(low - 1 | s) - P(high | s).
double sumSlope(const CountTables& counts, int low, int high, double mean);

// The mean at which P(low <= X <= high | s) is largest, for 1 <= low <=
// high: the sum rises below it and falls above it. (With low = 0 it only
// falls.)
double sumPeakMean(const CountTables& counts, int low, int high);

// The mean in [accepted, rejected] (either order) where levelExcess changes
// sign, given levelExcess < 0 at `accepted`, >= 0 at `rejected` and
// monotone between: the last mean on the accepted side, to a few ulps, or
// to `tolerance` relative when that is larger.
double levelCrossing(const CountTables& counts, int low, int high, double cl, double accepted,
                     double rejected, double tolerance = 0.0);

}  // namespace fctable
