// The known background at large backgrounds: intervals of small counts near
// b = 1000, which once ran past the count tables, and the interval of
// n = b up to 10^6, which approaches the Gaussian one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "accepted_stretches.h"
#include "fcsens/gaussian.h"
#include "fcsens/intervals.h"

namespace fctable {
namespace {

// Counts far below b are accepted from mu = 0 (every count below b ties
// there and the region takes the lowest first) up to a small upper limit,
// which convention A can only raise. The regions of these counts reach
// about b + 30 sqrt(b), and those of the window's end b + 1 beyond.
TEST(LargeBackgrounds, SmallCountsNearAThousand) {
  IntervalRequest request{{}, {950.0, 975.5, 1000.0}, {0.6827, 0.9, 0.99}, {}, {}};
  for (int n = 0; n <= 50; ++n) request.counts.push_back(n);
  const IntervalGrid grid = computeIntervals(request);
  for (std::size_t i = 0; i < request.backgrounds.size(); ++i) {
    const double b = request.backgrounds[i];
    const CountTables counts(CountTables::capacityFor(60));
    const AcceptanceRegions regions(counts, b);
    for (std::size_t j = 0; j < request.levels.size(); ++j) {
      const double cl = request.levels[j];
      for (const CountInterval& interval : grid.intervals[i][j]) {
        const std::string where = "b = " + std::to_string(b) + ", CL " + std::to_string(cl) +
                                  ", n = " + std::to_string(interval.n);
        ASSERT_FALSE(interval.stretches.empty()) << where;
        EXPECT_EQ(interval.lower, 0.0) << where;
        EXPECT_GE(interval.upper, upperLimit(regions, cl, interval.n)) << where;
        EXPECT_LT(interval.upper, 3.0) << where;
      }
    }
  }
}

// The interval of n = b at 90% is [0, UL]: its region at mu = UL starts at
// n, which is then a 5% lower tail, so UL approaches the upper limit of the
// Gaussian measurement x = n - b = 0 with sigma = sqrt(b), 1.6449 sqrt(b)
// (1644.85 at 10^6). Above it by 0.6% at 10^4 (165.55), 0.3% at 10^5 and
// 0.07% at 10^6 (1646.05): the growth of the count's standard deviation with
// mu, less its skew. Each end is where the region changes.
TEST(LargeBackgrounds, IntervalOfNEqualToBApproachesTheGaussianOne) {
  const CountTables counts(CountTables::kLargestCapacity);
  Conventions plain;
  plain.nonIncreasing = false;
  plain.roundLimits = false;
  for (const int n : {10000, 100000, 1000000}) {
    const double b = n;
    const AcceptanceRegions regions(counts, b);
    const std::vector<MuStretch> stretches = acceptedStretches(regions, 0.9, n);
    const std::string where = "n = b = " + std::to_string(n);
    ASSERT_EQ(stretches.size(), 1U) << where;
    EXPECT_EQ(stretches[0].from, 0.0) << where;
    const GaussianInterval gaussian = computeGaussianInterval({std::sqrt(b)}, 0.0, 0.9);
    EXPECT_EQ(gaussian.lower, 0.0) << where;
    EXPECT_NEAR(stretches[0].to / gaussian.upper, 1.0, 0.01) << where;
    EXPECT_GT(stretches[0].to, gaussian.upper) << where;
    const double hair = 1e-9 * stretches[0].to;
    EXPECT_TRUE(regions.region(stretches[0].to - hair, 0.9).contains(n)) << where;
    EXPECT_FALSE(regions.region(stretches[0].to + hair, 0.9).contains(n)) << where;
    EXPECT_TRUE(regions.region(0.0, 0.9).contains(n)) << where;
    // The products, with the tables they size, give the same interval.
    const CountInterval interval = computeInterval(n, b, 0.9, plain);
    EXPECT_EQ(interval.stretches, stretches) << where;
  }
}

}  // namespace
}  // namespace fctable
