// Independent references for the tests: Poisson probabilities and the
// acceptance region by the paper's recipe, written without the
// construction's code.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace fctable::testing {

inline double poisson(int n, double mean) {
  if (mean == 0.0) return n == 0 ? 1.0 : 0.0;
  return std::exp(n * std::log(mean) - mean - std::lgamma(n + 1.0));
}

// The counts of the acceptance region of mu: every count far beyond mu + b
// ranked by R = P(n|mu+b) / P(n|max(0, n-b)+b), the lower count first on a
// tie, and taken in that order until their probability reaches cl. The
// counts taken, increasing.
inline std::vector<int> bruteForceRegion(double mu, double b, double cl,
                                         double* probability = nullptr) {
  const double mean = mu + b;
  const int top = static_cast<int>(mean + 30.0 * std::sqrt(mean + 1.0)) + 30;
  struct Ranked {
    int n;
    double ratio;
  };
  std::vector<Ranked> ranked;
  for (int n = 0; n <= top; ++n) {
    const double best = std::max(0.0, n - b);
    ranked.push_back({n, poisson(n, mean) / poisson(n, best + b)});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& x, const Ranked& y) { return x.ratio > y.ratio; });
  std::vector<int> taken;
  double sum = 0.0;
  for (const Ranked& count : ranked) {
    if (sum >= cl) break;
    sum += poisson(count.n, mean);
    taken.push_back(count.n);
  }
  std::sort(taken.begin(), taken.end());
  if (probability) *probability = sum;
  return taken;
}

}  // namespace fctable::testing
