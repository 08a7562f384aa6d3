// Where a distribution of counts is cut: the one rule for every list of
// count probabilities the construction sums.
#pragma once

#include <cstddef>
#include <vector>

namespace fctable {

// The probability beyond the last count of a list is below this.
inline constexpr double kPoissonTail = 1e-12;

// Cuts the list of probabilities of counts 0, 1, ... at the first count
// whose upper tail (the probabilities after it, and `beyond` past the
// list's end) is below `bound`. The tail is summed from its small end: one
// minus a running sum would carry the sum's rounding, about 1e-12 for a
// mean near 840, and could stay above the bound for ever (838.1 does).
// Keeps at least one count.
void cutTail(std::vector<double>& probabilities, double bound, double beyond = 0.0);

// P(n | b) for n = 0 .. N, N the first count whose upper tail is below
// kPoissonTail; b = 0 gives the single weight 1.
std::vector<double> poissonWeights(double mean);

// The probabilities below the first count that matters sum to less than
// this: their terms of an average upper limit come to less than 1e-30 times
// the largest limit, far below the rounding of the average, so their limits
// need not be computed.
inline constexpr double kNegligibleWeight = 1e-30;

// The first count n with P(0..n) >= kNegligibleWeight.
std::size_t firstWeightThatMatters(const std::vector<double>& weights);

}  // namespace fctable
