#include "poisson_weights.h"

#include <cmath>

namespace fctable {

std::vector<double> poissonWeights(double background) {
  if (background <= 0.0) return {1.0};
  const double logBackground = std::log(background);
  std::vector<double> weights;
  double cumulative = 0.0;
  for (int n = 0;; ++n) {
    const double x = static_cast<double>(n);
    const double weight = std::exp(x * logBackground - background - std::lgamma(x + 1.0));
    weights.push_back(weight);
    cumulative += weight;
    // Past the mode, where the tail can first be small.
    if (x >= background && 1.0 - cumulative < kPoissonTail) break;
  }
  return weights;
}

}  // namespace fctable
