// The stretches of accepted signal and the acceptance regions under the
// averaged likelihood.
#pragma once

#include <optional>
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
// s is sampled in steps of half a standard deviation of the count. A step
// where bounds of the probability of the counts ranked before n settle the
// question is done; one where more than one count changes rank against n is
// halved; in the others everything is solved for: a pair of counts whose
// order differs at the two ends swaps once, where their log R meet; a pair
// whose gap in log R closes at one end and opens at the other may swap
// twice, at either side of where the gap turns; and while the counts ranked
// before n stay the same, their probability's crossings of cl are found the
// same way. This is exact while each gap, and the probability of each run
// of consecutive counts, turns at most once between two samples. It usually
// never turns: q(m | s) / q(n | s) rises with s for m > n (the
// likelihood-ratio order) for a log-normal efficiency and a Gaussian
// background; a Gaussian efficiency of relative width w breaks it beyond s
// of about 1 / (2 w^2), where small efficiencies come to dominate q(0 | s),
// and a log-normal background near s = 0. Where the counts ranked before n
// are several runs (a region with a hole), each run's probability is
// bounded by its values at the ends of a piece, and the piece is halved (or
// split where its one turning run turns) until the bounds decide or the sum
// moves one way. Ends are found to about 1e-12 relative.
std::vector<MuStretch> uncertainStretches(const AveragedLikelihood& likelihood, double cl, int n);

// The last stretch of n, its upper end the upper limit (none when no s
// accepts n), the walk started a little below `near` (the limit of a nearby
// background, or 0 for none) and from 0 only when nothing is accepted above
// that start; the stretch's start is then at most that of the walk. The
// walk steps as it would at `stepBackground`, at most the likelihood's own
// background: walks that share it sample the same s.
std::optional<MuStretch> uncertainTopStretch(const AveragedLikelihood& likelihood, double cl,
                                             int n, double near, double stepBackground);

// The acceptance region at s: its counts in increasing order (they may
// have a hole) and their probability.
struct UncertainRegion {
  std::vector<int> counts;
  double probability;
};
UncertainRegion uncertainRegion(const AveragedLikelihood& likelihood, double s, double cl);

}  // namespace fctable
