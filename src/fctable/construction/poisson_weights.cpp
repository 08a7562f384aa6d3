// Poisson probabilities of the observed count for a known background: the
// weights of the average upper limit.
#include "sensitivities.h"

#include <cmath>

namespace fctable {

std::vector<double> poissonWeights(double background) {
  if (background <= 0.0) return {1.0};
  const double logBackground = std::log(background);
  // Past the mode each weight is at most `ratio` = b / (n + 1) times the one
  // before, so the weights after n sum to less than w ratio / (1 - ratio).
  // They are generated until that bound is a thousandth of the tail bound.
  std::vector<double> weights;
  double beyond = 0.0;
  for (int n = 0;; ++n) {
    const double x = static_cast<double>(n);
    const double weight = std::exp(x * logBackground - background - std::lgamma(x + 1.0));
    weights.push_back(weight);
    const double ratio = background / (x + 1.0);
    beyond = weight * ratio / (1.0 - ratio);
    if (ratio < 1.0 && beyond < 1e-3 * kPoissonTail) break;
  }
  // The tail is summed from its small end and the list cut at the first
  // count whose tail is below the bound. One minus a running sum of the
  // weights would carry the sum's rounding, about 1e-12 for b near 840, and
  // could stay above the bound for ever (b = 838.1 does).
  double tail = beyond;
  while (weights.size() > 1 && tail + weights.back() < kPoissonTail) {
    tail += weights.back();
    weights.pop_back();
  }
  return weights;
}

std::size_t firstWeightThatMatters(const std::vector<double>& weights) {
  double below = 0.0;
  for (std::size_t n = 0; n < weights.size(); ++n) {
    below += weights[n];
    if (below >= kNegligibleWeight) return n;
  }
  return weights.empty() ? 0 : weights.size() - 1;
}

}  // namespace fctable
