// Poisson probabilities and their sums against plain references, and the
// early sign decision against the full sum it stands for.
#include "poisson_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "accepted_stretches.h"

namespace fctable {
namespace {

// P(n | s) from lgamma in extended precision: good to about 1e-15 relative
// for the counts and means here.
double referenceProbability(int n, double s) {
  const long double x = n;
  return static_cast<double>(
      std::exp(x * std::log(static_cast<long double>(s)) - s - std::lgamma(x + 1.0L)));
}

// Near the mode to a few ulps; in the far tails the exponent log P itself
// carries a few ulps of its size, in double precision as in any method.
TEST(PoissonProbability, MatchesTheDefinition) {
  const CountTables counts(20000);
  for (const int n : {0, 1, 2, 7, 15, 16, 17, 100, 999, 10000}) {
    for (const double s : {0.3, 1.0, 6.5, 15.5, 100.0, 1000.0, 9990.0}) {
      const double expected = referenceProbability(n, s);
      if (expected < 1e-250) continue;
      const double tolerance = 2e-15 + 4e-16 * std::abs(std::log(expected));
      EXPECT_NEAR(poissonProbability(counts, n, s) / expected, 1.0, tolerance)
          << "n = " << n << ", s = " << s;
    }
  }
  // Mean 0: only n = 0 is possible.
  EXPECT_EQ(poissonProbability(counts, 0, 0.0), 1.0);
  EXPECT_EQ(poissonProbability(counts, 3, 0.0), 0.0);
  EXPECT_EQ(poissonProbability(counts, -1, 2.0), 0.0);
}

// Sums over ranges on either side of the mode, across it, and open above.
TEST(PoissonSum, MatchesTermByTermSums) {
  const CountTables counts(4000);
  const struct {
    int low;
    int high;
    double mean;
  } cases[] = {{0, 0, 2.0},      {0, 5, 2.0},   {3, 9, 2.0},        {0, 30, 12.5},
               {13, 40, 12.5},   {5, 11, 12.5}, {20, kNoEnd, 12.5}, {900, 1100, 1000.0},
               {0, 950, 1000.0}, {7, 3, 5.0}};
  for (const auto& c : cases) {
    double expected = 0.0;
    const int end = c.high == kNoEnd ? 3000 : c.high;
    for (int k = c.low; k <= end; ++k) expected += referenceProbability(k, c.mean);
    EXPECT_NEAR(poissonSum(counts, c.low, c.high, c.mean), expected,
                1e-14 * std::max(expected, 1e-300) + 1e-300)
        << "[" << c.low << ", " << c.high << "] at " << c.mean;
  }
  EXPECT_EQ(poissonSum(counts, 0, 4, 0.0), 1.0);
  EXPECT_EQ(poissonSum(counts, 1, 4, 0.0), 0.0);
}

// The tails are summed when cl > 0.5, so that a level near 1 is resolved:
// at cl = 1 - 1e-9, with about 2e-9 outside the range, the excess is exact
// to a few ulps of that, where a sum over the range itself would keep only
// its first digits.
TEST(LevelExcess, ResolvesLevelsNearOne) {
  const CountTables counts(200);
  const double cl = 1.0 - 1e-9;
  const double mean = 20.0;
  const double outside = referenceProbability(0, mean) + poissonSum(counts, 61, kNoEnd, mean);
  EXPECT_NEAR(levelExcess(counts, 1, 60, mean, cl), (1.0 - cl) - outside, 1e-14 * outside);
  EXPECT_EQ(levelExcess(counts, 5, 4, mean, cl), -cl);  // an empty range holds nothing
}

// holdsLessThan stops early only when the rest of the sums cannot change
// the answer: over many ranges and means, some right at the level, it
// agrees with the sign of the full excess every time.
TEST(HoldsLessThan, AgreesWithTheFullSum) {
  const CountTables counts(2000);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  int nearLevel = 0;
  for (int i = 0; i < 4000; ++i) {
    const double mean = 0.2 + 300.0 * uniform(random) * uniform(random);
    const double spread = std::sqrt(mean);
    const int low = std::max(0, static_cast<int>(mean - 4.0 * spread * uniform(random)));
    const int high = static_cast<int>(mean + 4.0 * spread * uniform(random));
    double cl = 0.05 + 0.94 * uniform(random);
    // Every fourth case puts the level at the sum itself, give or take an ulp.
    if (i % 4 == 0) {
      cl = poissonSum(counts, low, high, mean);
      if (!(cl > 0.0 && cl < 1.0)) continue;
      if (i % 8 == 0) cl = std::nextafter(cl, 0.0);
      ++nearLevel;
    }
    EXPECT_EQ(holdsLessThan(counts, low, high, mean, cl),
              levelExcess(counts, low, high, mean, cl) < 0.0)
        << "[" << low << ", " << high << "] at " << mean << ", cl " << cl;
  }
  EXPECT_GT(nearLevel, 500);
}

// The crossing is on the accepted side of the level, next to it.
TEST(LevelCrossing, FindsTheLastAcceptedMean) {
  const CountTables counts(200);
  const struct {
    int low;
    int high;
    double cl;
    double accepted;
    double rejected;
  } cases[] = {
      {0, 4, 0.9, 10.0, 1.0},   // P(0..4 | s) falls through 0.9
      {3, 12, 0.9, 2.0, 7.0},   // rises through it below its peak
      {3, 12, 0.9, 14.0, 7.0},  // falls through it above
      {1, 2, 0.3, 0.1, 1.5},    // a level below one half: the range itself is summed
      // A band at a large mean, summed from the tails: P(99000..100400 | s)
      // is about 0.895 at s = 100000 and 0.941 at 99900.
      {99000, 100400, 0.9, 100000.0, 99900.0},
      {99000, 100400, 0.3, 98000.0, 99900.0},
  };
  for (const auto& c : cases) {
    const double x = levelCrossing(counts, c.low, c.high, c.cl, c.accepted, c.rejected);
    EXPECT_LT(levelExcess(counts, c.low, c.high, x, c.cl), 0.0);
    const double beyond = x + std::copysign(1e-13 * std::max(1.0, x), c.rejected - c.accepted);
    EXPECT_GE(levelExcess(counts, c.low, c.high, beyond, c.cl), 0.0)
        << "[" << c.low << ", " << c.high << "]";
  }
}

}  // namespace
}  // namespace fctable
