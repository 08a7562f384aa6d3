// The average upper limits: leaving out the counts of negligible weight
// changes no bit of them, nor does finding a long list a group of
// backgrounds at a time.
#include "fcsens/fcsens.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A long list is found a group of backgrounds at a time, each pass of its
// computation no larger than that of a few hundred backgrounds (so is what
// it holds: the limits of a pass's samples), and its values are those of
// each background found alone, bit for bit: whatever the list's order, with
// windows that share their ends within a group and across groups, and with
// backgrounds that share a sample.
TEST(Sensitivities, ALongListIsFoundInGroups) {
  std::vector<double> ascending;
  for (int k = 0; k < 600; ++k) ascending.push_back(k / 100.0);
  std::vector<double> descending(ascending.rbegin(), ascending.rend());
  // 0, 1, 2, 3, 4, 5, 0.01, 1.01, ...: each window's end a few places on.
  std::vector<double> interleaved;
  for (std::size_t k = 0; k < 600; ++k) interleaved.push_back(ascending[(k % 6) * 100 + k / 6]);
  Conventions plain;
  plain.nonIncreasing = false;
  plain.roundLimits = false;
  Conventions supremum;
  supremum.reading = WindowReading::Supremum;
  supremum.roundLimits = false;

  for (const Conventions& conventions : {Conventions{}, supremum, plain}) {
    std::vector<double> alone;
    for (const double b : ascending) {
      alone.push_back(computeSensitivities({{b}, {0.9}, conventions}).values[0][0]);
    }
    for (const std::vector<double>* list : {&ascending, &descending, &interleaved}) {
      std::size_t largestPass = 0;
      const PassRunner recording = [&largestPass](const WorkPass& pass, const UnitOfWork& unit) {
        largestPass = std::max(largestPass, pass.units);
        runInOrder(pass, unit);
      };
      const SensitivityGrid grid = computeSensitivities({*list, {0.9}, conventions}, recording);
      EXPECT_LE(largestPass, 512U);
      for (std::size_t i = 0; i < list->size(); ++i) {
        const double b = (*list)[i];
        EXPECT_EQ(grid.values[i][0], alone[static_cast<std::size_t>(std::lround(b * 100.0))])
            << "b = " << b << (conventions.nonIncreasing ? "" : ", plain");
      }
    }
  }

  // Two levels: groups of half as many backgrounds. Backgrounds closer than
  // a sample's resolution share it.
  const std::vector<double> levels{0.6827, 0.95};
  const SensitivityGrid both = computeSensitivities({ascending, levels, Conventions{}});
  for (const std::size_t i : {std::size_t{0}, std::size_t{127}, std::size_t{128}, std::size_t{599}}) {
    EXPECT_EQ(both.values[i], computeSensitivities({{ascending[i]}, levels, Conventions{}}).values[0])
        << "b = " << ascending[i];
  }
  const SensitivityGrid close =
      computeSensitivities({{3.0, 3.0 + 1e-12, 2.0, 3.0}, {0.9}, Conventions{}});
  const double three = computeSensitivities({{3.0}, {0.9}, Conventions{}}).values[0][0];
  EXPECT_EQ(close.values[0][0], three);
  EXPECT_EQ(close.values[3][0], three);
  EXPECT_NEAR(close.values[1][0], three, 1e-9);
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
