// The stretches of accepted signal and the acceptance regions under the
// averaged likelihood.
#pragma once

#include <vector>

#include "averaged_likelihood.h"
#include "fcsens/intervals.h"

namespace fctable {

// The accepted stretches of s of count n: those where the counts ranked
// before n by R hold less than cl of q(. | s). Counts are ranked by R,
// ties to the lower count; the region at s fills in that order. A count
// whose q is below 1e-14 at s ranks last there: q is computed to 1e-17
// absolute, so its R is not known (under Hill's ordering a count far below
// a large b would otherwise rank first on a q of 1e-25). None when n is
// never accepted.
//
// s is sampled in steps of half a standard deviation of the count, and
// between two samples everything is solved for: a pair of counts whose
// order differs at the two samples swaps once, where their log R meet; a
// pair whose gap in log R closes at one sample and opens at the other may
// swap twice, at either side of where the gap turns; and while the counts
// ranked before n stay the same, their probability's crossings of cl are
// found the same way. This is exact while each gap and each probability
// turns at most once between two samples. It usually never turns: q(m | s)
// / q(n | s) rises with s for m > n (the likelihood-ratio order) for a
// log-normal efficiency and a Gaussian background; a Gaussian efficiency of
// relative width w breaks it beyond s of about 1 / (2 w^2), where small
// efficiencies come to dominate q(0 | s), and a log-normal background near
// s = 0. Where the counts ranked before n
// are not one band next to n (a region with a hole) their probability is
// also sampled at 64 inner points of each piece. Ends are found to about
// 1e-12 relative.
std::vector<MuStretch> uncertainStretches(const AveragedLikelihood& likelihood, double cl, int n);

// The acceptance region at s: its counts in increasing order (they may
// have a hole) and their probability.
struct UncertainRegion {
  std::vector<int> counts;
  double probability;
};
UncertainRegion uncertainRegion(const AveragedLikelihood& likelihood, double s, double cl);

}  // namespace fctable
