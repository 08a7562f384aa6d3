// The means beyond which a count is certainly not accepted: where the walks
// over mu start and stop.
#pragma once

namespace fctable {

// A closed range of means s = mu + b.
struct MeanRange {
  double low;
  double high;
};

// For s > b, the counts not ranked before n (those with R at most R(n))
// hold at most 2 R_s(n) of probability: they lie in a lower tail [0, l] and
// an upper tail [u, inf) with l < s < u, and Chernoff's bound puts each tail
// below exp(-s phi(k/s)) = P(k|s)/P(k|k) <= R_s(k) <= R_s(n) for its inner
// end k (phi(x) = x log x - x + 1). So once R_s(n) <= (1 - cl)/2 the counts
// ranked before n already hold cl, and the region is complete without n.
// log R_s(n) is concave in s with its top at max(n, b), so this holds on
// both sides of a range around it: the range returned. Every count below n
// has the smaller R at every s above n, so past `high` no count up to n is
// accepted again: the stopping rule of a walk up in mu. `low` is b when the
// bound excludes nothing below max(n, b).
MeanRange acceptanceBound(double background, double cl, int n);

}  // namespace fctable
