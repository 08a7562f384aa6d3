// The belt against the paper's recipe worked by brute force, and the exact
// coverage against a direct sum over the intervals of each count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "accepted_stretches.h"
#include "poisson_reference.h"
#include "fcsens/fcsens.h"
#include "test_conventions.h"
#include "worker_threads.h"

namespace fctable {
namespace {

using testing::bruteForceRegion;
using testing::coarseConventionA;
using testing::poisson;

// b = 3 at 90% (the paper's Figure 7) at mu = 0.5, 2 and 5, and other
// backgrounds and levels: the region is a run of counts, the one the
// construction finds, with the probability summed.
TEST(Belt, RegionsAreThoseOfTheRankingByLikelihoodRatio) {
  const struct {
    double b;
    double cl;
    std::vector<double> mus;
  } cases[] = {
      {3.0, 0.9, {0.5, 2.0, 5.0}},
      {0.5, 0.6827, {0.1, 1.7, 9.3}},
      {12.0, 0.99, {0.0, 0.35, 20.0}},
  };
  for (const auto& c : cases) {
    const Belt computed = computeBelt(c.b, c.cl, c.mus);
    // Each probability is rounded to the accuracy the belt states.
    EXPECT_EQ(computed.probabilityAccuracy, kPoissonSumAccuracy);
    const std::vector<BeltRegion>& belt = computed.regions;
    ASSERT_EQ(belt.size(), c.mus.size());
    for (std::size_t i = 0; i < c.mus.size(); ++i) {
      double probability = 0.0;
      const std::vector<int> expected = bruteForceRegion(c.mus[i], c.b, c.cl, &probability);
      // One run of counts, n1 .. n2.
      ASSERT_EQ(expected.back() - expected.front() + 1, static_cast<int>(expected.size()));
      EXPECT_EQ(belt[i].mu, c.mus[i]);
      EXPECT_EQ(belt[i].counts.low, expected.front()) << "b = " << c.b << ", mu = " << c.mus[i];
      EXPECT_EQ(belt[i].counts.high, expected.back()) << "b = " << c.b << ", mu = " << c.mus[i];
      EXPECT_NEAR(belt[i].probability, probability, kPoissonSumAccuracy);
      EXPECT_GE(belt[i].probability, c.cl);
    }
  }
  EXPECT_THROW(computeBelt(3.0, 0.9, {-1.0}), std::invalid_argument);
}

// The coverage at mu summed directly: P(n | mu + b) over the counts whose
// interval, computed on its own, holds mu.
double directCoverage(double mu, double b, double cl, const Conventions& conventions) {
  double sum = 0.0;
  for (int n = 0; n < static_cast<int>(mu + b + 40.0 * std::sqrt(mu + b + 1.0)) + 40; ++n) {
    const CountInterval interval = computeInterval(n, b, cl, conventions);
    if (interval.lower <= mu && mu <= interval.upper) sum += poisson(n, mu + b);
  }
  return sum;
}

TEST(Coverage, IsTheSumOverTheCountsWhoseIntervalHoldsMu) {
  for (const bool a : {false, true}) {
    const Coverage coverage =
        computeCoverage(3.0, 0.9, 8.0, coarseConventionA(a), onWorkerThreads(2));
    for (const double mu : {0.0, 0.37, 1.21, 2.5, 4.93, 8.0}) {
      EXPECT_NEAR(coverage.at(mu), directCoverage(mu, 3.0, 0.9, coarseConventionA(a)), 1e-12)
          << "mu = " << mu << ", A " << a;
    }
  }
  // At mu = 0 with b = 3 every interval holding 0 is that of a count of the
  // region 0..5: the coverage is P(0..5 | 3).
  const Coverage coverage = computeCoverage(3.0, 0.9, 1.0, coarseConventionA(false));
  double region = 0.0;
  for (int n = 0; n <= 5; ++n) region += poisson(n, 3.0);
  EXPECT_NEAR(coverage.at(0.0), region, 1e-12);
}

// The lowest coverage is the infimum over the range: nothing on a fine scan
// lies below it, the scan comes close to it, and it is the coverage's limit
// at the jump named from the side named. The intervals never cover less
// than the level (the belt's regions reach it), and convention A, which
// only widens them, never covers less than the plain construction.
TEST(Coverage, LowestValueIsTheInfimumAndNotBelowTheLevel) {
  const struct {
    double b;
    double cl;
    double to;
  } cases[] = {{3.0, 0.9, 10.0}, {0.0, 0.6827, 6.0}, {7.5, 0.95, 12.0}};
  for (const auto& c : cases) {
    const Coverage plainCoverage =
        computeCoverage(c.b, c.cl, c.to, coarseConventionA(false), onWorkerThreads(2));
    const Coverage coverage =
        computeCoverage(c.b, c.cl, c.to, coarseConventionA(true), onWorkerThreads(2));
    const CoverageMinimum lowest = coverage.minimum(0.0, c.to);
    EXPECT_GE(lowest.coverage, c.cl - 1e-9) << "b = " << c.b;
    double scanned = 1.0;
    for (double mu = 0.0; mu <= c.to; mu += 0.0007) {
      const double value = coverage.at(mu);
      scanned = std::min(scanned, value);
      EXPECT_GE(value, lowest.coverage - 1e-12) << "b = " << c.b << ", mu = " << mu;
      EXPECT_GE(value, plainCoverage.at(mu) - 1e-12) << "b = " << c.b << ", mu = " << mu;
    }
    EXPECT_LT(scanned - lowest.coverage, 0.005) << "b = " << c.b;
    const double limit = lowest.side == CoverageMinimum::Side::Above ? coverage.justAbove(lowest.mu)
                         : lowest.side == CoverageMinimum::Side::Below
                             ? coverage.justBelow(lowest.mu)
                             : coverage.at(lowest.mu);
    EXPECT_EQ(limit, lowest.coverage);
  }
}

// The coverage jumps exactly where intervals begin or end, and only there.
TEST(Coverage, JumpsAreTheEndsOfIntervals) {
  const Coverage coverage = computeCoverage(3.0, 0.9, 5.0, coarseConventionA(false));
  const std::vector<double> jumps = coverage.jumps(0.0, 5.0);
  ASSERT_FALSE(jumps.empty());
  for (const double jump : jumps) {
    bool isEnd = false;
    for (const CountInterval& interval : coverage.intervals()) {
      isEnd = isEnd || std::abs(interval.lower - jump) <= Coverage::kSameJump ||
              std::abs(interval.upper - jump) <= Coverage::kSameJump;
    }
    EXPECT_TRUE(isEnd) << jump;
    EXPECT_NE(coverage.justAbove(jump), coverage.justBelow(jump)) << jump;
  }
  // The upper limits of n = 0 .. 3 (0.95, 1.88, 3.04, 4.42) are among them.
  for (const double end : {0.953, 1.877, 3.036, 4.425}) {
    EXPECT_TRUE(std::any_of(jumps.begin(), jumps.end(), [end](double j) {
      return std::abs(j - end) < 1e-3;
    })) << end;
  }
  EXPECT_THROW(coverage.minimum(0.0, 6.0), std::invalid_argument);
}

}  // namespace
}  // namespace fctable
