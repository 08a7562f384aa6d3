// Lists of Poisson probabilities cut where their tail is negligible.
#include "poisson_tail.h"

#include "poisson.h"

namespace fctable {

void cutTail(std::vector<double>& probabilities, double bound, double beyond) {
  double tail = beyond;
  while (probabilities.size() > 1 && tail + probabilities.back() < bound) {
    tail += probabilities.back();
    probabilities.pop_back();
  }
}

std::vector<double> poissonWeights(double mean) {
  if (mean <= 0.0) return {1.0};
  // Past the mode each weight is at most `ratio` = b / (n + 1) times the one
  // before, so the weights after n sum to less than w ratio / (1 - ratio).
  // They are generated until that bound is a thousandth of the tail bound.
  std::vector<double> weights;
  double beyond = 0.0;
  for (int n = 0;; ++n) {
    const double x = static_cast<double>(n);
    const double weight = poissonProbability(n, mean);
    weights.push_back(weight);
    const double ratio = mean / (x + 1.0);
    beyond = weight * ratio / (1.0 - ratio);
    if (ratio < 1.0 && beyond < 1e-3 * kPoissonTail) break;
  }
  cutTail(weights, kPoissonTail, beyond);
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
