// The stretches of accepted mu of a count, and the intervals of many
// counts, backgrounds and levels computed together.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "accepted_stretches.h"
#include "fcsens/fcsens.h"
#include "test_conventions.h"
#include "worker_threads.h"

namespace fctable {
namespace {

using testing::coarseConventionA;
using testing::plainConventions;

// Every stretch is where the region holds n, and just beyond each end (on
// the side away from the stretch) it does not; consecutive stretches are
// apart. For b = 3.5 at 90% the count 0 leaves the region at mu = 0.746 and
// is accepted again from 1.032 to 1.058; for b = 15.6 at 68.27% the count 1
// leaves at 0.060 and comes back from 0.148 to 0.162.
TEST(AcceptedStretches, EachEndIsWhereTheRegionChanges) {
  const struct {
    double b;
    double cl;
    int n;
    std::vector<MuStretch> approximately;
  } cases[] = {
      {3.5, 0.9, 0, {{0.0, 0.7457}, {1.0319, 1.0583}}},
      {15.6, 0.6827, 1, {{0.0, 0.0596}, {0.1477, 0.1622}}},
      {3.0, 0.9, 6, {{0.1519, 8.4693}}},
      {0.0, 0.9, 2, {{0.5318, 5.9105}}},
  };
  const CountTables counts(CountTables::capacityFor(40));
  for (const auto& c : cases) {
    const AcceptanceRegions regions(counts, c.b);
    const std::vector<MuStretch> stretches =
        acceptedStretches(regions, c.cl, c.n);
    ASSERT_EQ(stretches.size(), c.approximately.size()) << "b = " << c.b;
    for (std::size_t s = 0; s < stretches.size(); ++s) {
      const MuStretch& stretch = stretches[s];
      EXPECT_NEAR(stretch.from, c.approximately[s].from, 1e-4)
          << "b = " << c.b << ", stretch " << s;
      EXPECT_NEAR(stretch.to, c.approximately[s].to, 1e-4) << "b = " << c.b << ", stretch " << s;
      // Just inside each end: the region built count by count sums the
      // probability by recurrence, a few ulps from the exact sum that
      // places the ends.
      const double from = stretch.from + (stretch.from > 0.0 ? 1e-11 * (1.0 + stretch.from) : 0.0);
      const double to = stretch.to - 1e-11 * (1.0 + stretch.to);
      for (const double mu : {from, 0.5 * (stretch.from + stretch.to), to}) {
        EXPECT_TRUE(regions.region(mu, c.cl).contains(c.n)) << "b = " << c.b << ", mu = " << mu;
      }
      EXPECT_FALSE(regions.region(stretch.to + 1e-9, c.cl).contains(c.n)) << "b = " << c.b;
      if (stretch.from > 0.0) {
        EXPECT_FALSE(regions.region(stretch.from - 1e-9, c.cl).contains(c.n)) << "b = " << c.b;
      }
      if (s > 0) {
        EXPECT_GT(stretch.from, stretches[s - 1].to);
      }
    }
    // The first begins at the lower limit and the last ends at the upper.
    const CountInterval interval = computeInterval(c.n, c.b, c.cl, plainConventions());
    EXPECT_EQ(stretches.front().from, interval.lower) << "b = " << c.b;
    EXPECT_EQ(stretches.back().to, interval.upper) << "b = " << c.b;
  }
}

// Computed together, the intervals are those of each count on its own,
// with and without convention A, for counts in any order.
TEST(ComputeIntervals, AgreeWithEachCountOnItsOwn) {
  for (const Conventions& conventions : {plainConventions(), coarseConventionA()}) {
    const IntervalRequest request{{12, 0, 3, 7, 1}, {0.0, 3.0, 3.5}, {0.6827, 0.9}, conventions};
    const IntervalGrid grid = computeIntervals(request, onWorkerThreads(2));
    ASSERT_EQ(grid.intervals.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(grid.intervals[i].size(), 2U);
      for (std::size_t j = 0; j < 2; ++j) {
        ASSERT_EQ(grid.intervals[i][j].size(), request.counts.size());
        for (std::size_t k = 0; k < request.counts.size(); ++k) {
          const CountInterval& interval = grid.intervals[i][j][k];
          const CountInterval alone = computeInterval(request.counts[k], request.backgrounds[i],
                                               request.levels[j], conventions);
          EXPECT_EQ(interval.n, request.counts[k]);
          EXPECT_EQ(interval.lower, alone.lower)
              << "n = " << interval.n << ", b = " << request.backgrounds[i];
          EXPECT_EQ(interval.upper, alone.upper)
              << "n = " << interval.n << ", b = " << request.backgrounds[i];
        }
      }
    }
  }
}

// Under convention A the stretches are those accepted at b itself, except
// that the last one ends at the upper limit A gives, which is never below
// its own end.
TEST(ComputeIntervals, ConventionAExtendsTheLastStretch) {
  const IntervalGrid grid =
      computeIntervals({{0, 1, 2}, {3.0, 3.5}, {0.9}, coarseConventionA()}, onWorkerThreads(2));
  const CountTables counts(CountTables::capacityFor(40));
  bool raised = false;
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    const AcceptanceRegions regions(counts, grid.backgrounds[i]);
    for (const CountInterval& interval : grid.intervals[i][0]) {
      const std::vector<MuStretch> atB =
          acceptedStretches(regions, 0.9, interval.n);
      ASSERT_EQ(interval.stretches.size(), atB.size()) << "n = " << interval.n;
      for (std::size_t s = 0; s + 1 < atB.size(); ++s) EXPECT_EQ(interval.stretches[s], atB[s]);
      EXPECT_EQ(interval.stretches.back().from, atB.back().from);
      EXPECT_EQ(interval.stretches.back().to, interval.upper);
      EXPECT_GE(interval.upper, atB.back().to);
      EXPECT_EQ(interval.lower, atB.front().from);
      raised = raised || interval.upper > atB.back().to;
    }
  }
  // At b = 3 the count 0 is raised from 0.95 to 1.08: A does act here.
  EXPECT_TRUE(raised);
}

// The paper's Table IV (b = 3, 90%) with both conventions as published.
TEST(ComputeIntervals, ReproduceThePapersTableIV) {
  const IntervalGrid grid =
      computeIntervals({{0, 4, 6, 10}, {3.0}, {0.9}, Conventions{}}, onWorkerThreads(2));
  const char* expected[] = {"[0.00, 1.08]", "[0.00, 5.60]", "[0.15, 8.47]", "[2.63, 13.50]"};
  for (std::size_t k = 0; k < 4; ++k) {
    const CountInterval& interval = grid.intervals[0][0][k];
    char text[64];
    std::snprintf(text, sizeof text, "[%.2f, %.2f]", interval.lower, interval.upper);
    EXPECT_EQ(std::string(text), expected[k]) << "n = " << interval.n;
  }
}

}  // namespace
}  // namespace fctable
