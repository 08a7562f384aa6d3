// The exact accepted stretches of a count: the islands a grid scan misses,
// the paper's example, and a comparison with a brute-force scan of mu.
#include "accepted_stretches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "acceptance_bound.h"
#include "brute_force.h"

namespace fctable {
namespace {

std::string describe(const std::vector<MuStretch>& stretches) {
  std::string text;
  char buffer[64];
  for (const MuStretch& s : stretches) {
    std::snprintf(buffer, sizeof buffer, " [%.6f, %.6f]", s.from, s.to);
    text += buffer;
  }
  return text;
}

// Each count is accepted up to `mainUpper`, then again on an island, which
// holds its upper limit. The first four are the limits a scan of mu in
// steps of 0.005 gets wrong on the paper's grid (it stops at the main
// stretch); the next two were found by a brute-force scan of b = 0 to 15 in
// steps of 0.1; the last is the paper's own example. Ends to four decimals
// (three for the paper's).
struct Island {
  double cl;
  double b;
  int n;
  double mainUpper;
  double islandLower;
  double islandUpper;
  double tolerance;
};

constexpr Island kIslands[] = {
    {0.6827, 9.0, 1, 0.0538, 0.1858, 0.1886, 5e-5}, {0.90, 15.0, 4, 0.9706, 1.2363, 1.2365, 5e-5},
    {0.95, 13.0, 3, 1.5852, 1.8856, 1.8861, 5e-5},  {0.99, 9.0, 4, 4.4124, 4.7931, 4.7938, 5e-5},
    {0.6827, 8.1, 0, 0.0435, 0.1673, 0.1696, 5e-5}, {0.95, 14.4, 7, 2.4388, 2.7924, 2.7932, 5e-5},
    {0.90, 3.5, 0, 0.746, 1.032, 1.058, 5e-4},
};

TEST(AcceptedStretches, FindTheIslandsAGridScanMisses) {
  const CountTables counts(CountTables::capacityFor(60));
  for (const Island& c : kIslands) {
    const AcceptanceRegions regions(counts, c.b);
    const std::vector<MuStretch> stretches = acceptedStretches(regions, c.cl, c.n);
    const std::string where = "b = " + std::to_string(c.b) + ", n = " + std::to_string(c.n) +
                              ", CL " + std::to_string(c.cl) + ":" + describe(stretches);
    ASSERT_EQ(stretches.size(), 2U) << where;
    EXPECT_EQ(stretches[0].from, 0.0) << where;
    EXPECT_NEAR(stretches[0].to, c.mainUpper, c.tolerance) << where;
    EXPECT_NEAR(stretches[1].from, c.islandLower, c.tolerance) << where;
    EXPECT_NEAR(stretches[1].to, c.islandUpper, c.tolerance) << where;
    EXPECT_EQ(upperLimit(regions, c.cl, c.n), stretches[1].to) << where;
    // A scan of mu in steps of 1e-5 sees the same two stretches.
    const std::vector<MuStretch> brute =
        testing::bruteForceStretches(regions, c.cl, c.n, c.islandUpper + 0.01, 1e-5);
    ASSERT_EQ(brute.size(), 2U) << where << " brute force:" << describe(brute);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_LE(stretches[i].from, brute[i].from + 1e-12) << where;
      EXPECT_GT(stretches[i].from, brute[i].from - 1e-5) << where;
      EXPECT_GE(stretches[i].to, brute[i].to - 1e-12) << where;
      EXPECT_LT(stretches[i].to, brute[i].to + 1e-5) << where;
    }
  }
}

// Every end is where the region changes: inside it the region holds n, a
// hair outside it does not.
void expectEndsAreChanges(const AcceptanceRegions& regions, double cl, int n,
                          const std::vector<MuStretch>& stretches, const std::string& where) {
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const MuStretch& s = stretches[i];
    const double middle = 0.5 * (s.from + s.to);
    EXPECT_TRUE(regions.region(middle, cl).contains(n)) << where << " stretch " << i;
    const double hair = 1e-9 * (1.0 + s.to);
    if (s.to - s.from > 4.0 * hair) {
      EXPECT_TRUE(regions.region(s.from + hair, cl).contains(n)) << where << " stretch " << i;
      EXPECT_TRUE(regions.region(s.to - hair, cl).contains(n)) << where << " stretch " << i;
    }
    EXPECT_FALSE(regions.region(s.to + hair, cl).contains(n)) << where << " stretch " << i;
    if (s.from > 0.0) {
      EXPECT_FALSE(regions.region(s.from - hair, cl).contains(n)) << where << " stretch " << i;
    }
  }
}

// Random counts, backgrounds and levels against a scan of mu in steps of
// 1e-4: every accepted grid point lies in an exact stretch, and every exact
// stretch is real (its ends are changes of the region), also those too
// narrow for the scan to see.
TEST(AcceptedStretches, AgreeWithABruteForceScan) {
  const CountTables counts(CountTables::capacityFor(120));
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  constexpr double kLevels[] = {0.3, 0.6827, 0.9, 0.95, 0.99};
  constexpr double kStep = 1e-4;
  int islands = 0;
  for (int i = 0; i < 80; ++i) {
    // Every other case where islands are common: a count below b from 3 to
    // 16; the rest anywhere from b = 0 to 30.
    const bool islandProne = i % 2 == 0;
    const double b = std::round(islandProne ? 30.0 + 130.0 * uniform(random)
                                            : 300.0 * uniform(random) * uniform(random)) /
                     10.0;
    const double cl = kLevels[i % 5];
    const int n = static_cast<int>(std::round((islandProne ? b : b + 10.0) * uniform(random)));
    const AcceptanceRegions regions(counts, b);
    const std::string where =
        "b = " + std::to_string(b) + ", n = " + std::to_string(n) + ", CL " + std::to_string(cl);
    const std::vector<MuStretch> stretches = acceptedStretches(regions, cl, n);
    islands += stretches.size() > 1;
    const double end = acceptanceBound(b, cl, n).high - b;
    const std::vector<MuStretch> brute = testing::bruteForceStretches(regions, cl, n, end, kStep);
    for (const MuStretch& run : brute) {
      bool covered = false;
      for (const MuStretch& s : stretches) {
        covered = covered || (s.from <= run.from + 1e-12 && run.to <= s.to + 1e-12);
      }
      EXPECT_TRUE(covered) << where << ": brute-force run [" << run.from << ", " << run.to
                           << "] outside" << describe(stretches);
    }
    expectEndsAreChanges(regions, cl, n, stretches, where + describe(stretches));
  }
  EXPECT_GE(islands, 10);
}

// At backgrounds where the sums come from the tails and the walks take
// runs of bands whole, against a scan of mu in 4000 steps: each accepted
// grid point lies in an exact stretch, each end is a change of the region
// (which is built term by term, not from the tails), and the walk down to
// the upper limit agrees with the walk up.
TEST(AcceptedStretches, AgreeWithABruteForceScanAtLargeBackgrounds) {
  const CountTables counts(CountTables::kLargestCapacity);
  struct Case {
    double b;
    double z;  // n = b + z sqrt(b)
    double cl;
  };
  for (const Case& c : {Case{2500.5, -3.0, 0.9}, Case{2500.5, 0.0, 0.6827}, Case{2500.5, 2.5, 0.99},
                        Case{9000.0, -1.0, 0.95}, Case{9000.0, 4.0, 0.9}, Case{30000.0, 0.5, 0.9}}) {
    const int n = static_cast<int>(c.b + c.z * std::sqrt(c.b));
    const AcceptanceRegions regions(counts, c.b);
    const std::string where = "b = " + std::to_string(c.b) + ", n = " + std::to_string(n) +
                              ", CL " + std::to_string(c.cl);
    const std::vector<MuStretch> stretches = acceptedStretches(regions, c.cl, n);
    const double end = acceptanceBound(c.b, c.cl, n).high - c.b;
    for (const MuStretch& run :
         testing::bruteForceStretches(regions, c.cl, n, end, end / 4000.0)) {
      bool covered = false;
      for (const MuStretch& s : stretches) {
        covered = covered || (s.from <= run.from + 1e-9 && run.to <= s.to + 1e-9);
      }
      EXPECT_TRUE(covered) << where << ": brute-force run [" << run.from << ", " << run.to
                           << "] outside" << describe(stretches);
    }
    expectEndsAreChanges(regions, c.cl, n, stretches, where + describe(stretches));
    EXPECT_EQ(upperLimit(regions, c.cl, n), stretches.back().to) << where;
  }
}

// Past acceptanceBound's upper end no count up to n is accepted again; the
// bound is where a walk up in mu may stop. Checked on a grid well past it,
// where the region's lowest count must stay above n.
TEST(AcceptanceBound, NoCountUpToNIsAcceptedPastIt) {
  const CountTables counts(CountTables::capacityFor(400));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int i = 0; i < 40; ++i) {
    const double b = std::round(3000.0 * uniform(random) * uniform(random)) / 10.0;
    const double cl = 0.3 + 0.69 * uniform(random);
    const int n = static_cast<int>((b + 20.0) * uniform(random));
    const MeanRange range = acceptanceBound(b, cl, n);
    const AcceptanceRegions regions(counts, b);
    const double width = 8.0 * std::sqrt(range.high) + 5.0;
    for (double mu = range.high - b; mu < range.high - b + width; mu += width / 4000.0) {
      ASSERT_GT(regions.region(mu, cl).low, n)
          << "b = " << b << ", n = " << n << ", CL " << cl << ", mu = " << mu;
    }
    // Below the lower end too, where there is one.
    for (double s = b; s < range.low; s += (range.low - b) / 500.0) {
      ASSERT_FALSE(regions.region(s - b, cl).contains(n))
          << "b = " << b << ", n = " << n << ", s = " << s;
    }
  }
}

// The limits of all counts in one pass equal those found one by one, and
// the end of the last stretch.
TEST(UpperLimits, OnePassGivesEachCountsLimit) {
  const CountTables counts(CountTables::capacityFor(1300));
  for (const double b : {0.0, 0.5, 3.5, 9.0, 15.6, 100.0, 1000.0}) {
    for (const double cl : {0.6827, 0.99}) {
      const AcceptanceRegions regions(counts, b);
      const int maxCount = static_cast<int>(b + 6.0 * std::sqrt(b) + 8.0);
      const std::vector<double> limits = upperLimits(regions, cl, maxCount);
      for (int n = 0; n <= maxCount; n += b > 50.0 ? 37 : 1) {
        const double limit = limits[static_cast<std::size_t>(n)];
        EXPECT_EQ(limit, upperLimit(regions, cl, n)) << "b = " << b << ", n = " << n;
        EXPECT_EQ(limit, acceptedStretches(regions, cl, n).back().to)
            << "b = " << b << ", n = " << n;
      }
    }
  }
}

// A count can be accepted at mu = 0 alone (the counts below b tie there and
// the region takes the lowest first), or never: at 10% and b = 2 the region
// is {0} at mu = 0 and {2} just above it.
TEST(AcceptedStretches, AcceptedAtZeroAloneOrNever) {
  const CountTables counts(64);
  const AcceptanceRegions regions(counts, 2.0);
  const std::vector<MuStretch> zero = acceptedStretches(regions, 0.1, 0);
  ASSERT_EQ(zero.size(), 1U);
  EXPECT_EQ(zero[0].from, 0.0);
  EXPECT_EQ(zero[0].to, 0.0);
  EXPECT_FALSE(regions.region(1e-9, 0.1).contains(0));
  EXPECT_TRUE(acceptedStretches(regions, 0.1, 1).empty());
  EXPECT_THROW(upperLimit(regions, 0.1, 1), std::logic_error);
  EXPECT_EQ(upperLimits(regions, 0.1, 0), std::vector<double>{0.0});
}

// Large counts: the interval of n = 10000 over b = 1000, whose ends lie far
// apart in mu, with the region checked at and beyond them.
TEST(AcceptedStretches, LargeCounts) {
  const CountTables counts(CountTables::capacityFor(10001));
  const AcceptanceRegions regions(counts, 1000.0);
  const std::vector<MuStretch> stretches = acceptedStretches(regions, 0.9, 10000);
  ASSERT_EQ(stretches.size(), 1U);
  EXPECT_NEAR(stretches[0].from, 8836.047, 1e-3);
  EXPECT_NEAR(stretches[0].to, 9165.548, 1e-3);
  expectEndsAreChanges(regions, 0.9, 10000, stretches, "n = 10000, b = 1000");
}

// Counts the tables do not reach are computed with the values the tables
// would hold: stretches and limits come out the same bit for bit.
TEST(AcceptedStretches, CountsBeyondTheTablesComputedAlike) {
  const CountTables small(40);
  const CountTables large(400);
  const AcceptanceRegions beyond(small, 5.0);
  const AcceptanceRegions within(large, 5.0);
  for (const int n : {0, 38, 45, 60}) {
    EXPECT_EQ(acceptedStretches(beyond, 0.9, n), acceptedStretches(within, 0.9, n)) << n;
  }
  EXPECT_EQ(upperLimits(beyond, 0.9, 60), upperLimits(within, 0.9, 60));
  for (const double mu : {0.0, 20.0, 50.0}) {
    EXPECT_EQ(beyond.region(mu, 0.9).low, within.region(mu, 0.9).low) << mu;
    EXPECT_EQ(beyond.region(mu, 0.9).high, within.region(mu, 0.9).high) << mu;
  }
}

}  // namespace
}  // namespace fctable
