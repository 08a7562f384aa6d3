// Convention A from the saw-tooth of UL(n; b') along b': its teeth against
// the limits themselves, the grid reading against every grid point, the
// supremum against a fine scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "accepted_stretches.h"
#include "background_window.h"
#include "limit_rises.h"
#include "fcsens/fcsens.h"
#include "window_maximum.h"

namespace fctable {
namespace {

double upperMean(const CountTables& counts, double b, double cl, int n) {
  return upperLimit(AcceptanceRegions(counts, b), cl, n) + b;
}

// Along b' the limit in s never falls, and UL itself rises only where a
// tooth starts: a jump up to an island that limitRise places.
TEST(LimitRises, UpperLimitIsASawTooth) {
  const CountTables counts(CountTables::capacityFor(80));
  const struct {
    double cl;
    int n;
  } cases[] = {{0.6827, 1}, {0.9, 0}, {0.9, 4}, {0.95, 3}, {0.99, 4}, {0.99, 9}};
  for (const auto& c : cases) {
    const double step = 0.002;
    const double first = 0.0;
    const double last = 16.0;
    std::vector<LimitRise> rises;
    for (double b = first; b < last; b += 1.0) {
      const double fromMean = upperMean(counts, b, c.cl, c.n);
      const double toMean = upperMean(counts, b + 1.0, c.cl, c.n);
      for (const int band : risingBands(counts, c.cl, c.n, b, b + 1.0, fromMean, toMean)) {
        rises.push_back(limitRise(counts, c.cl, c.n, band, b, b + 1.0));
      }
    }
    double lastMean = upperMean(counts, first, c.cl, c.n);
    double lastLimit = lastMean - first;
    int jumps = 0;
    for (double b = first + step; b <= last; b += step) {
      const double mean = upperMean(counts, b, c.cl, c.n);
      const double limit = mean - b;
      const std::string where = "CL " + std::to_string(c.cl) + ", n = " + std::to_string(c.n) +
                                ", b' = " + std::to_string(b);
      EXPECT_GE(mean, lastMean - 1e-12) << where;
      if (limit > lastLimit + 1e-12) {
        ++jumps;
        // A tooth started since the last point, and UL is now no higher
        // than where it started.
        const auto started = std::find_if(rises.begin(), rises.end(), [&](const LimitRise& r) {
          return r.background >= b - step - 1e-9 && r.background < b + 1e-9;
        });
        ASSERT_NE(started, rises.end())
            << where << ": UL rose from " << lastLimit << " to " << limit;
        EXPECT_LE(limit, started->mean - started->background + 1e-9) << where;
      }
      lastMean = mean;
      lastLimit = limit;
    }
    EXPECT_GT(jumps, 0) << "CL " << c.cl << ", n = " << c.n;
  }
}

// The grid reading is the largest limit over every grid point of the
// window, each computed exactly: random counts, backgrounds and levels.
TEST(LargestUpperLimit, GridReadingIsTheLargestOverEveryGridPoint) {
  const CountTables counts(CountTables::capacityFor(120));
  std::mt19937 random(5);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  constexpr double kLevels[] = {0.6827, 0.9, 0.95, 0.99};
  Conventions conventions;
  int raised = 0;
  for (int i = 0; i < 48; ++i) {
    const double b = std::round(160.0 * uniform(random)) / 10.0;
    const double cl = kLevels[i % 4];
    // Only counts below b + 1 can be raised; a few above check the rest.
    const int n = static_cast<int>(std::round((i % 6 == 0 ? b + 6.0 : b + 1.0) * uniform(random)));
    conventions.backgroundStep = i % 3 == 0 ? 0.02 : 0.002;
    const std::vector<double> window = backgroundWindow(b, conventions);
    double expected = 0.0;
    for (const double point : window) {
      expected = std::max(expected, upperLimit(AcceptanceRegions(counts, point), cl, n));
    }
    const double largest =
        largestUpperLimit(counts, window, cl, n, upperMean(counts, window.front(), cl, n),
                          upperMean(counts, window.back(), cl, n), WindowReading::Grid);
    EXPECT_EQ(largest, expected) << "b = " << b << ", n = " << n << ", CL " << cl;
    raised += largest > upperLimit(AcceptanceRegions(counts, window.front()), cl, n);
  }
  EXPECT_GT(raised, 10);
}

// The supremum is at least the largest over any grid, and a fine grid
// comes within its step times the slope of a tooth (below 1).
TEST(LargestUpperLimit, SupremumBoundsEveryGrid) {
  const CountTables counts(CountTables::capacityFor(80));
  const struct {
    double b;
    double cl;
    int n;
  } cases[] = {{2.0, 0.9, 0},   {3.0, 0.9, 0},    {8.0, 0.95, 3},
               {13.0, 0.95, 5}, {9.0, 0.6827, 1}, {12.0, 0.99, 2}};
  Conventions coarse;
  Conventions fine;
  fine.backgroundStep = 1e-4;
  for (const auto& c : cases) {
    const std::vector<double> coarseWindow = backgroundWindow(c.b, coarse);
    const std::vector<double> fineWindow = backgroundWindow(c.b, fine);
    const double fromMean = upperMean(counts, c.b, c.cl, c.n);
    const double toMean = upperMean(counts, c.b + 1.0, c.cl, c.n);
    const double supremum =
        largestUpperLimit(counts, fineWindow, c.cl, c.n, fromMean, toMean, WindowReading::Supremum);
    const double onCoarse =
        largestUpperLimit(counts, coarseWindow, c.cl, c.n, fromMean, toMean, WindowReading::Grid);
    const double onFine =
        largestUpperLimit(counts, fineWindow, c.cl, c.n, fromMean, toMean, WindowReading::Grid);
    EXPECT_GE(supremum, onFine) << "b = " << c.b << ", n = " << c.n;
    EXPECT_GE(onFine, onCoarse) << "b = " << c.b << ", n = " << c.n;
    EXPECT_LT(supremum - onFine, 1e-4) << "b = " << c.b << ", n = " << c.n;
  }
}

// b = 2, n = 0 at 90%: a tooth starts at b' = 2.32396, where UL jumps to
// 1.26515; the grid point 2.324 comes just after it. (A scan of mu in
// steps of 0.005 misses the island there and takes 1.2622 from a later
// point.)
TEST(LargestUpperLimit, BothReadingsAtB2) {
  Conventions sup;
  sup.reading = WindowReading::Supremum;
  EXPECT_NEAR(computeInterval(0, 2.0, 0.9, Conventions{}).upper, 1.265131, 1e-6);
  EXPECT_NEAR(computeInterval(0, 2.0, 0.9, sup).upper, 1.265151, 1e-6);
  Conventions plain;
  plain.nonIncreasing = false;
  EXPECT_NEAR(computeInterval(0, 2.0, 0.9, plain).upper, 1.080503, 1e-6);
}

}  // namespace
}  // namespace fctable
