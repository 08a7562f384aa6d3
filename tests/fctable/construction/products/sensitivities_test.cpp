// The average upper limits: leaving out the counts of negligible weight
// changes no bit of them.
#include "fcsens/fcsens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "accepted_stretches.h"
#include "background_window.h"
#include "poisson_tail.h"
#include "window_maximum.h"
#include "worker_threads.h"

namespace fctable {
namespace {

// The sum over every count from 0, with the same limits.
double fullSum(double b, double cl, const Conventions& conventions) {
  const std::vector<double> weights = poissonWeights(b);
  const int maxCount = static_cast<int>(weights.size()) - 1;
  const std::vector<double> window = backgroundWindow(b, conventions);
  const CountTables counts(CountTables::capacityFor(maxCount));
  const std::vector<double> from =
      upperLimitMeans(AcceptanceRegions(counts, window.front()), cl, 0, maxCount);
  const std::vector<double> to =
      upperLimitMeans(AcceptanceRegions(counts, window.back()), cl, 0, maxCount);
  double sum = 0.0;
  for (std::size_t n = 0; n < weights.size(); ++n) {
    double limit = from[n] - window.front();
    if (conventions.nonIncreasing && to[n] > from[n]) {
      limit = largestUpperLimit(counts, window, cl, static_cast<int>(n), from[n], to[n],
                                conventions.reading);
    }
    if (conventions.roundLimits) limit = std::nearbyint(limit * 100.0) / 100.0;
    sum += weights[n] * limit;
  }
  return sum;
}

TEST(Sensitivities, NegligibleWeightsChangeNoBit) {
  Conventions plain;
  plain.nonIncreasing = false;
  plain.roundLimits = false;
  for (const Conventions& conventions : {Conventions{}, plain}) {
    const SensitivityRequest request{
        {30.5, 300.0, 1000.0}, {0.6827, 0.9, 0.95, 0.99}, conventions};
    const SensitivityGrid table = computeSensitivities(request, onWorkerThreads(2));
    for (std::size_t i = 0; i < request.backgrounds.size(); ++i) {
      for (std::size_t j = 0; j < request.levels.size(); ++j) {
        EXPECT_EQ(table.values[i][j],
                  fullSum(request.backgrounds[i], request.levels[j], conventions))
            << "b = " << request.backgrounds[i] << ", CL " << request.levels[j]
            << (conventions.nonIncreasing ? ", A and B" : ", plain");
      }
    }
  }
}

TEST(PoissonWeights, FirstWeightThatMattersLeavesOutLessThanTheBound) {
  for (const double b : {0.0, 0.5, 15.0, 100.0, 1000.0}) {
    const std::vector<double> weights = poissonWeights(b);
    const std::size_t first = firstWeightThatMatters(weights);
    const auto end = weights.begin() + static_cast<std::ptrdiff_t>(first);
    EXPECT_LT(std::accumulate(weights.begin(), end, 0.0), kNegligibleWeight) << "b = " << b;
    EXPECT_GE(std::accumulate(weights.begin(), end + 1, 0.0), kNegligibleWeight) << "b = " << b;
  }
}

}  // namespace
}  // namespace fctable
