// The counts ranked before one count n, as the mean s = mu + b grows.
//
// The acceptance region of s is the shortest run of the ranking by R that
// holds cl, so n is in it exactly when the counts ranked before n hold less
// than cl. R is unimodal in the count, so those counts are a band next to
// n: [k, n-1] while n is above the count of largest R, [n+1, k] once it is
// below, empty while n leads. The band changes only where n and another
// count swap ranks (rankCrossing), each pair once. Between two such
// crossings its probability P(band | s) is unimodal in s (it rises while
// P(low - 1 | s) > P(high | s) and falls after), so where it is below cl
// follows from its values at the ends and at its peak. Nothing is sampled.
#pragma once

#include "count_tables.h"

namespace fctable {

// A closed range of means s.
struct MeanStretch {
  double from;
  double to;
};

// Bands a walk down the limits or along the window passes one by one
// before it tries runs of them: most such walks end within a band or two,
// where a run that cannot be taken whole costs a band's work.
inline constexpr int kLongWalk = 4;

class CountBands {
 public:
  CountBands(const CountTables& counts, double background, double cl, int n);

  // Band k, in the order of rising s: for k < n the counts ranked before n
  // are [k, n-1], for k >= n they are [n+1, k] (none for k = n, where n
  // leads). Band k holds the means in (edge(k-1), edge(k)], those at or
  // above b; edge(-1) is -infinity. Edges are rank crossings, never below b,
  // and rise with k (a band can be empty).
  double edge(int k) const;
  int bandLow(int k) const { return k < n_ ? k : n_ + 1; }
  int bandHigh(int k) const { return k < n_ ? n_ - 1 : k; }

  // Whether n is accepted at s in band k: P(band k | s) < cl, decided early.
  bool accepts(int k, double mean) const;

  // The band that holds mean s >= b: the first k with edge(k) >= s. The
  // search starts from `hint`, any band index.
  int bandAt(double mean, int hint) const;

  // Runs of bands k1 .. k2 on one side of n: above n the counts ranked
  // before it grow with k, from band k1's to band k2's, below n they shrink.
  bool oneSide(int k1, int k2) const { return k2 < n_ || k1 > n_; }
  // Whether n is rejected at every mean of [from, to] in the run's bands (k1
  // >= 1): the smallest of their sets holds cl there, by a margin far above
  // the sums' rounding, at both ends, and its probability rises and falls
  // once. Each band would reject it alone.
  bool rejectsRun(int k1, int k2, double from, double to) const;
  // Whether n is accepted at every such mean: the largest set holds less
  // than cl by the margin at both ends and at its peak.
  bool acceptsRun(int k1, int k2, double from, double to) const;

  // The means of band k between `from` and `to` (from <= to, both within
  // the band) at which n is accepted: at most two stretches, written to
  // `out` in order. Returns how many.
  int acceptedPart(int k, double from, double to, MeanStretch* out) const;

  // The largest mean of band k in (from, to] (from = edge(k-1), or b when
  // that is below b and b itself is then included; to within the band) at
  // which n is accepted, or the supremum when it is not attained (a level
  // crossing); -infinity when there is none.
  double acceptedTop(int k, double from, double to) const;

  // The largest accepted mean at or below `top` (or the supremum of those
  // near it, where the last of them is a level crossing), found by walking
  // down band by band from the one that holds `top`, past runs of bands
  // that reject n whole. `band` is the search's hint on entry and the band
  // of the result on return. Throws std::logic_error if no mean from b to
  // `top` accepts the count.
  double highestAccepted(double top, int& band) const;

  // The level crossing of band k in [accepted, rejected] (either order),
  // excess negative at `accepted` and not at `rejected`, monotone between;
  // to a few ulps, or to `tolerance` relative when that is larger.
  double crossing(int k, double accepted, double rejected, double tolerance = 0.0) const;

  // Where P(band k | s) peaks (k > n or k < n with k > 0); the band's
  // probability rises below it and falls above.
  double peakMean(int k) const;

 private:
  const CountTables& counts_;
  double background_;
  double cl_;
  int n_;
};

}  // namespace fctable
