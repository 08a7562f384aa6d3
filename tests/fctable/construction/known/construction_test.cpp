// The acceptance regions and the limits drawn from them, against the
// intervals of the paper and against properties the construction must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <numeric>
#include <vector>

#include "accepted_stretches.h"
#include "poisson_tail.h"
#include "fcsens/fcsens.h"
#include "test_conventions.h"
#include "worker_threads.h"

namespace fctable {
namespace {

using testing::plainConventions;

// "[lower, upper]" with two decimals, as the paper prints an interval.
std::string printedInterval(const CountInterval& interval) {
  char text[64];
  std::snprintf(text, sizeof text, "[%.2f, %.2f]", interval.lower, interval.upper);
  return text;
}

struct PaperInterval {
  double background;
  int count;
  double cl;
  const char* interval;
};

// Intervals printed in the paper's tables of 68.27%, 90%, 95% and 99%
// intervals (b = 0 and b = 3 at 90%; n = 0 at b = 0 for the other levels).
// The b = 3, n = 0 limit is the one convention A raises from 0.95.
constexpr PaperInterval kPaperIntervals[] = {
    {0.0, 0, 0.90, "[0.00, 2.44]"},   {0.0, 1, 0.90, "[0.11, 4.36]"},
    {0.0, 2, 0.90, "[0.53, 5.91]"},   {0.0, 3, 0.90, "[1.10, 7.42]"},
    {0.0, 4, 0.90, "[1.47, 8.60]"},   {0.0, 5, 0.90, "[1.84, 9.99]"},
    {0.0, 6, 0.90, "[2.21, 11.47]"},  {0.0, 7, 0.90, "[3.56, 12.53]"},
    {0.0, 8, 0.90, "[3.96, 13.99]"},  {0.0, 9, 0.90, "[4.36, 15.30]"},
    {0.0, 10, 0.90, "[5.50, 16.50]"}, {3.0, 0, 0.90, "[0.00, 1.08]"},
    {3.0, 1, 0.90, "[0.00, 1.88]"},   {3.0, 2, 0.90, "[0.00, 3.04]"},
    {3.0, 3, 0.90, "[0.00, 4.42]"},   {3.0, 4, 0.90, "[0.00, 5.60]"},
    {3.0, 5, 0.90, "[0.00, 6.99]"},   {3.0, 6, 0.90, "[0.15, 8.47]"},
    {3.0, 7, 0.90, "[0.89, 9.53]"},   {3.0, 8, 0.90, "[1.51, 10.99]"},
    {3.0, 9, 0.90, "[1.88, 12.30]"},  {3.0, 10, 0.90, "[2.63, 13.50]"},
    {0.0, 0, 0.6827, "[0.00, 1.29]"}, {0.0, 0, 0.95, "[0.00, 3.09]"},
    {0.0, 0, 0.99, "[0.00, 4.74]"},
};

TEST(CountLimits, MatchThePapersIntervals) {
  for (const PaperInterval& paper : kPaperIntervals) {
    const CountInterval interval = computeInterval(paper.count, paper.background, paper.cl, Conventions{},
                                            onWorkerThreads(2));
    EXPECT_EQ(printedInterval(interval), paper.interval)
        << "n = " << paper.count << ", b = " << paper.background << ", CL " << paper.cl;
  }
}

TEST(CountLimits, ConventionARaisesTheZeroCountLimitAtB3) {
  const CountInterval raw = computeInterval(0, 3.0, 0.90, plainConventions(), onWorkerThreads(2));
  EXPECT_EQ(printedInterval(raw), "[0.00, 0.95]");
}

// Each limit is exact: the region changes right at it. The limit is the
// crossing of the level by the accurately summed probability; the region
// built count by count sums it by recurrence, a few ulps apart, which moves
// its own change by up to about 1e-13 (1 + mu).
TEST(CountLimits, LimitsSitWhereTheRegionChanges) {
  const CountTables counts(CountTables::capacityFor(40));
  for (const double b : {0.0, 2.5, 9.0}) {
    const AcceptanceRegions regions(counts, b);
    const std::vector<double> limits = upperLimits(regions, 0.9, 12);
    for (int n = 0; n <= 12; ++n) {
      const double limit = limits[static_cast<std::size_t>(n)];
      EXPECT_TRUE(regions.region(limit - 1e-11 * (1.0 + limit), 0.9).contains(n))
          << "b = " << b << ", n = " << n;
      EXPECT_FALSE(regions.region(limit + 1e-9, 0.9).contains(n)) << "b = " << b << ", n = " << n;
      // The stretches of one count end at the same limit.
      EXPECT_EQ(acceptedStretches(regions, 0.9, n).back().to, limit)
          << "b = " << b << ", n = " << n;
    }
  }
}

// The accepted mu of a count can have gaps; its upper limit is the end of the
// last accepted stretch. For b = 3.5 at 90% the count 0 leaves the region at
// mu = 0.746, is accepted again from 1.032 to 1.058, then no more. For
// b = 15.6 at 68.27% the count 1 leaves at mu = 0.060 and the lowest count
// climbs to 7 before it falls back to 0 at mu = 0.148: 1 is accepted again
// up to 0.162. A walk that stops once the region is a few counts past n
// takes the end of the first stretch for the limit.
TEST(CountLimits, UpperLimitIsTheEndOfTheLastAcceptedStretch) {
  const struct {
    double b;
    double cl;
    int n;
    std::vector<double> accepted;
    std::vector<double> rejected;
    double upperAbove;
    double upperBelow;
  } cases[] = {
      {3.5, 0.9, 0, {0.0, 0.74, 1.035, 1.058}, {0.75, 1.0, 1.03, 1.059}, 1.058, 1.059},
      {15.6, 0.6827, 1, {0.05, 0.15, 0.162}, {0.06, 0.1, 0.1475, 0.163}, 0.162, 0.163},
  };
  const CountTables counts(CountTables::capacityFor(40));
  for (const auto& c : cases) {
    const AcceptanceRegions regions(counts, c.b);
    for (const double mu : c.accepted) {
      EXPECT_TRUE(regions.region(mu, c.cl).contains(c.n)) << "b = " << c.b << ", mu = " << mu;
    }
    for (const double mu : c.rejected) {
      EXPECT_FALSE(regions.region(mu, c.cl).contains(c.n)) << "b = " << c.b << ", mu = " << mu;
    }
    const double upper = upperLimits(regions, c.cl, c.n)[static_cast<std::size_t>(c.n)];
    EXPECT_GT(upper, c.upperAbove) << "b = " << c.b;
    EXPECT_LT(upper, c.upperBelow) << "b = " << c.b;
    EXPECT_EQ(computeInterval(c.n, c.b, c.cl, plainConventions()).upper, upper) << "b = " << c.b;
  }
}

// At mu = 0 every count up to b has R = 1, the largest: the region starts at
// the lowest of them and takes them upward in turn. A start at the highest
// tied count, or a tie broken upward, gives another region.
TEST(AcceptanceRegion, TiesGoToTheLowerCount) {
  const CountTables counts(64);
  const struct {
    double b;
    double mu;
    double cl;
    CountRange expected;
  } cases[] = {
      // P(n | 3) = 0.050, 0.149, 0.224, 0.224, ...: 0, 1, 2 of the tied 0..3.
      {3.0, 0.0, 0.30, {0, 2}},
      {3.0, 0.0, 0.90, {0, 5}},  // the whole tie, then 4 and 5
      {0.0, 0.0, 0.50, {0, 0}},  // mean 0: only n = 0 is possible
      // P(0 | 2) = 0.135: the lowest of the tied 0..2 alone is enough ...
      {2.0, 0.0, 0.10, {0, 0}},
      // ... and one short of 0.2, so the next one up joins it.
      {2.0, 0.0, 0.20, {0, 1}},
  };
  for (const auto& c : cases) {
    const AcceptanceRegions regions(counts, c.b);
    EXPECT_EQ(regions.region(c.mu, c.cl), c.expected) << "b = " << c.b << ", CL " << c.cl;
  }
}

// The region's probability is that of its counts, summed directly. At mu = 0
// for b = 730 and 800 the region grows from n = 0, whose probability exp(-b)
// is subnormal or zero: the others must not be derived from it.
TEST(AcceptanceRegion, HoldsAtLeastTheConfidenceLevel) {
  const CountTables counts(CountTables::capacityFor(1000));
  for (const double b : {0.0, 1.5, 7.0, 730.0, 800.0}) {
    const AcceptanceRegions regions(counts, b);
    for (const double mu : {0.0, 0.3, 2.0, 11.0}) {
      for (const double cl : {0.1, 0.6827, 0.9, 0.999}) {
        const RegionState state = regions.evaluate(mu, cl);
        EXPECT_GE(state.probability, cl);
        double sum = 0.0;
        const double mean = mu + b;
        for (int n = state.counts.low; n <= state.counts.high; ++n) {
          sum += mean == 0.0 ? (n == 0 ? 1.0 : 0.0)
                             : std::exp(n * std::log(mean) - mean - std::lgamma(n + 1.0));
        }
        EXPECT_NEAR(sum, state.probability, 1e-12) << "b = " << b << ", mu = " << mu;
      }
    }
  }
}

// Convention A replaces UL(n; b) by the largest UL(n; b') over b' in
// [b, b+1], ends included. With a b' step of 0.25 the window is the five
// backgrounds b, b + 0.25, ..., b + 1, and the limit must be the largest of
// their plain limits exactly; a finer step samples more of the window and can
// only find more. The plain limit falls with b and jumps back up (n = 0: 0.95
// at b = 3, 1.06 at b = 3.5), and the window covers those jumps. A largest
// value over a window that slides with b is not bound to fall with b, though:
// a jump that enters the window at b + 1 can raise it. So this checks what
// the convention is, not that it never rises.
TEST(ConventionA, UpperLimitIsTheLargestOverTheNextUnitOfBackground) {
  Conventions quarter;
  quarter.backgroundStep = 0.25;
  Conventions fine;
  fine.backgroundStep = 0.01;
  // Whether the plain limit at some b' = b + 0.25 k beats the one at b, for
  // some b from 2 to 5: for n = 4 it falls all along, and A keeps it.
  const struct {
    int n;
    bool raised;
  } cases[] = {{0, true}, {1, true}, {4, false}};
  for (const auto [n, expectRaised] : cases) {
    std::vector<double> plainLimits;  // at b = 2, 2.25, ..., 6
    for (int k = 0; k <= 16; ++k) {
      plainLimits.push_back(computeInterval(n, 2.0 + 0.25 * k, 0.9, plainConventions()).upper);
    }
    bool raised = false;
    for (std::size_t k = 0; k <= 12; ++k) {
      const double b = 2.0 + 0.25 * static_cast<double>(k);
      const auto window = plainLimits.begin() + static_cast<std::ptrdiff_t>(k);
      const double largest = *std::max_element(window, window + 5);
      EXPECT_EQ(computeInterval(n, b, 0.9, quarter, onWorkerThreads(2)).upper, largest)
          << "n = " << n << ", b = " << b;
      EXPECT_GE(computeInterval(n, b, 0.9, fine, onWorkerThreads(2)).upper, largest)
          << "n = " << n << ", b = " << b;
      raised = raised || largest > plainLimits[k];
    }
    EXPECT_EQ(raised, expectRaised) << "n = " << n;
  }
}

// The sensitivity with convention A averages those largest limits.
TEST(ConventionA, SensitivityAveragesTheLargestLimits) {
  SensitivityRequest request{{2.0, 3.0}, {0.9}, plainConventions()};
  request.conventions.nonIncreasing = true;
  request.conventions.backgroundStep = 0.25;
  const SensitivityGrid table = computeSensitivities(request, onWorkerThreads(2));
  const CountTables counts(CountTables::capacityFor(40));
  for (std::size_t i = 0; i < 2; ++i) {
    const double b = request.backgrounds[i];
    const std::vector<double> weights = poissonWeights(b);
    const int maxCount = static_cast<int>(weights.size()) - 1;
    std::vector<double> largest(weights.size(), 0.0);
    for (int k = 0; k <= 4; ++k) {
      const AcceptanceRegions regions(counts, b + 0.25 * k);
      const std::vector<double> limits = upperLimits(regions, 0.9, maxCount);
      for (std::size_t n = 0; n < largest.size(); ++n) largest[n] = std::max(largest[n], limits[n]);
    }
    double sum = 0.0;
    for (std::size_t n = 0; n < weights.size(); ++n) sum += weights[n] * largest[n];
    EXPECT_DOUBLE_EQ(table.values[i][0], sum) << "b = " << b;
  }
}

// Convention B: each limit is rounded before it is weighted. At b = 0 the
// only count is 0, so the sensitivity is its limit, rounded or not.
TEST(ConventionB, RoundsEachLimitBeforeAveraging) {
  SensitivityRequest request{{0.0, 2.0, 6.0}, {0.6827, 0.9}, plainConventions()};
  const SensitivityGrid unrounded = computeSensitivities(request, onWorkerThreads(2));
  request.conventions.roundLimits = true;
  const SensitivityGrid rounded = computeSensitivities(request, onWorkerThreads(2));
  for (std::size_t j = 0; j < 2; ++j) {
    const double limit = computeInterval(0, 0.0, request.levels[j], plainConventions()).upper;
    EXPECT_EQ(unrounded.values[0][j], limit);
    EXPECT_EQ(rounded.values[0][j], std::nearbyint(limit * 100.0) / 100.0);
    for (std::size_t i = 1; i < 3; ++i) {
      EXPECT_NE(rounded.values[i][j], unrounded.values[i][j]);
      EXPECT_NEAR(rounded.values[i][j], unrounded.values[i][j], 0.005);
    }
  }
}

TEST(Sensitivities, GrowWithTheConfidenceLevel) {
  const SensitivityRequest request{{0.0, 1.0, 4.0, 20.0}, {0.3, 0.5, 0.6827, 0.9, 0.95, 0.99, 0.999},
                                   plainConventions()};
  const SensitivityGrid table = computeSensitivities(request, onWorkerThreads(2));
  for (const auto& row : table.values) {
    for (std::size_t j = 1; j < row.size(); ++j) EXPECT_GT(row[j], row[j - 1]);
  }
}

TEST(PoissonWeights, CoverAllButTheTail) {
  EXPECT_EQ(poissonWeights(0.0), std::vector<double>{1.0});
  for (const double b : {0.5, 3.0, 15.0, 100.0, 1000.0}) {
    const std::vector<double> weights = poissonWeights(b);
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    EXPECT_NEAR(sum, 1.0, 1e-11) << "b = " << b;
    // The first neglected count is below the tail bound; the last kept one
    // is not, or the list would be longer than it needs.
    const double n = static_cast<double>(weights.size());
    EXPECT_LT(std::exp(n * std::log(b) - b - std::lgamma(n + 1.0)), kPoissonTail) << "b = " << b;
    EXPECT_GT(weights.back() + std::exp(n * std::log(b) - b - std::lgamma(n + 1.0)) * 2.0,
              kPoissonTail * 1e-3)
        << "b = " << b;
  }
}

// The list ends at the first count whose upper tail is below the bound: the
// tail after it, summed directly, is below; the tail after the count before
// it is not. At b = 838.1 one minus the running sum of the weights never
// gets below the bound, and a list cut by it grows without end.
TEST(PoissonWeights, EndAtTheFirstCountWithASmallTail) {
  for (const double b : {1e-13, 0.5, 15.0, 100.0, 838.1, 1000.0}) {
    const std::vector<double> weights = poissonWeights(b);
    double tail = 0.0;
    for (double n = static_cast<double>(weights.size());; n += 1.0) {
      const double weight = std::exp(n * std::log(b) - b - std::lgamma(n + 1.0));
      tail += weight;
      if (n > b && weight < 1e-30) break;
    }
    EXPECT_LT(tail, kPoissonTail) << "b = " << b;
    if (weights.size() > 1) {
      EXPECT_GE(tail + weights.back(), kPoissonTail) << "b = " << b;
    }
  }
}

}  // namespace
}  // namespace fctable
