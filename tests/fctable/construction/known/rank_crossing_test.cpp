// Where two counts swap ranks: against the likelihood ratio itself.
#include "rank_crossing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "accepted_stretches.h"

namespace fctable {
namespace {

// log R(n) at mean s over background b, straight from its definition:
// P(n | s) / P(n | max(n, b)), with the ranking's m = b below ceil(b).
double logRatio(int n, double s, double b) {
  const double x = n;
  const double m = x < std::ceil(b) ? b : x;
  if (m == 0.0) return -s;
  return x * std::log(s / m) - (s - m);
}

TEST(RankCrossing, IsWhereTheRatiosAreEqual) {
  const CountTables counts(1200);
  const struct {
    double b;
    int low;
    int high;
  } cases[] = {{0.0, 0, 1},  {0.0, 0, 7},   {0.0, 3, 4},      {3.5, 0, 4},
               {3.5, 3, 4},  {3.5, 2, 9},   {3.5, 4, 5},      {9.0, 1, 14},
               {9.0, 9, 10}, {15.6, 1, 20}, {100.0, 60, 130}, {1000.0, 0, 1100}};
  for (const auto& c : cases) {
    const double s = rankCrossing(counts, c.b, c.low, c.high);
    EXPECT_GE(s, c.b);
    EXPECT_NEAR(logRatio(c.low, s, c.b), logRatio(c.high, s, c.b),
                1e-12 * (1.0 + std::abs(logRatio(c.low, s, c.b))))
        << "b = " << c.b << ", " << c.low << " and " << c.high;
    // Below it the lower count leads, above it the higher one.
    EXPECT_GT(logRatio(c.low, s * (1 - 1e-9), c.b), logRatio(c.high, s * (1 - 1e-9), c.b));
    EXPECT_LT(logRatio(c.low, s * (1 + 1e-9), c.b), logRatio(c.high, s * (1 + 1e-9), c.b));
  }
}

// Counts that are both below b tie at s = b and the higher leads above it.
TEST(RankCrossing, CountsBelowTheBackgroundCrossAtIt) {
  const CountTables counts(64);
  EXPECT_EQ(rankCrossing(counts, 3.5, 0, 3), 3.5);
  EXPECT_EQ(rankCrossing(counts, 7.0, 2, 6), 7.0);
}

// It moves continuously and never falls as b grows, through integer b too,
// where a count passes from below b to above it.
TEST(RankCrossing, RisesContinuouslyWithTheBackground) {
  const CountTables counts(64);
  for (const int low : {0, 2, 5}) {
    for (const int high : {6, 9, 14}) {
      double last = rankCrossing(counts, 4.0, low, high);
      for (double b = 4.001; b <= 9.0; b += 0.001) {
        const double s = rankCrossing(counts, b, low, high);
        EXPECT_GE(s, last - 1e-12) << low << ", " << high << " at b = " << b;
        EXPECT_LT(s - last, 0.01) << low << ", " << high << " at b = " << b;
        last = s;
      }
    }
  }
}

}  // namespace
}  // namespace fctable
