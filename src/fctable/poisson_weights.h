// Poisson probabilities of the observed count for a known background: the
// weights of the average upper limit.
#pragma once

#include <vector>

namespace fctable {

// The probability beyond the last weight is below this.
inline constexpr double kPoissonTail = 1e-12;

// P(n; b) for n = 0 .. N, with N the first count whose upper tail
// P(n > N; b) is below kPoissonTail. b = 0 gives the single weight 1.
std::vector<double> poissonWeights(double background);

}  // namespace fctable
