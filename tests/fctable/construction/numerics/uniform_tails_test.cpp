// The tails of a Poisson count at large means from the uniform asymptotic
// expansion: against exact values, against each other and the Poisson
// probability, and against the sums term by term where both apply.
#include "uniform_tails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "poisson.h"
#include "poisson_sums.h"

namespace fctable {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// P(X <= k | s) and P(X >= k | s) at k = floor(s + z sqrt(s)), from the
// regularized incomplete gamma function at 50 digits (mpmath 1.3).
struct ExactTails {
  double mean;
  int k;
  double below;
  double above;
};

constexpr ExactTails kExact[] = {
    {2000.5, 658, 1.205030140349518348752759e-267, 1.0},                              // z = -30
    {2000.5, 1866, 0.001236591459378382413979643, 0.9988538261165051945766891},        // z = -3
    {2000.5, 2000, 0.5014866689096950272514053, 0.5074330225810532724040058},          // z = 0
    {2000.5, 2067, 0.9323386198923296216760056, 0.07060197256792363762478715},         // z = 1.5
    {2000.5, 2537, 1.0, 6.266195378483726394365504e-31},                               // z = 12
    {10000.25, 8800, 8.567835798992560164689859e-35, 1.0},                             // z = -12
    {10000.25, 9900, 0.1592649892511360881958712, 0.8431567480270792946939196},        // z = -1
    {10000.25, 10050, 0.6927776156175814629675139, 0.3107393520864928926350501},       // z = 0.5
    {10000.25, 10300, 0.9986018274508092062848382, 0.001444163655672009785591037},     // z = 3
    {10000.25, 12500, 1.0, 4.354692281250721192476366e-128},                           // z = 25
    {1000000.1, 980000, 7.219748997300959540806017e-90, 1.0},                          // z = -20
    {1000000.1, 998500, 0.06683203970857941760232941, 0.9332974827508687676314025},    // z = -1.5
    {1000000.1, 1000000, 0.5002260672616438073514852, 0.500172874983517701252822},     // z = 0
    {1000000.1, 1002000, 0.9772444756058084304769935, 0.02280954414081148851067837},   // z = 2
    {1000000.1, 1008000, 0.9999999999999993249433864, 6.805395857860184286121449e-16}, // z = 8
    {10000000.3, 9974702, 6.06180905067052509225409e-16, 0.9999999999999994448884877}, // z = -8
    {10000000.3, 10000790, 0.5986802601804188714809681, 0.4014420186839334214745634},  // z = 0.25
    {10000000.3, 10012649, 0.9999682266306356451580581, 3.181582831368809236504899e-5}, // z = 4
};

// Within 4 ulps from tails of 1e-267 to near 1 (at most 1.9 seen over 774
// such values, z from -30 to 30, means 2000 to 10^7). The sums term by term
// miss tails of 1e-30 by up to 1300 ulps there: the deviance in their
// first term is rounded in double precision.
TEST(UniformTails, MatchExactValues) {
  for (const ExactTails& c : kExact) {
    EXPECT_NEAR(poissonLowerTail(c.k, c.mean) / c.below, 1.0, 4.0 * kEpsilon)
        << "P(X <= " << c.k << " | " << c.mean << ")";
    EXPECT_NEAR(poissonUpperTail(c.k, c.mean) / c.above, 1.0, 4.0 * kEpsilon)
        << "P(X >= " << c.k << " | " << c.mean << ")";
  }
}

// The ends, and tails past the least double, exactly 0 or 1.
TEST(UniformTails, EndsAndVanishingTails) {
  EXPECT_EQ(poissonLowerTail(-1, 5000.0), 0.0);
  EXPECT_EQ(poissonUpperTail(0, 5000.0), 1.0);
  EXPECT_EQ(poissonUpperTail(-3, 5000.0), 1.0);
  EXPECT_EQ(poissonLowerTail(0, 5000.0), 0.0);
  EXPECT_EQ(poissonLowerTail(2000, 5000.0), 0.0);
  EXPECT_EQ(poissonUpperTail(2000, 5000.0), 1.0);
  EXPECT_EQ(poissonLowerTail(9000, 5000.0), 1.0);
  EXPECT_EQ(poissonUpperTail(9000, 5000.0), 0.0);
}

// The two tails of a split add up to one, and neighbouring tails differ by
// the Poisson probability of the count between them: at every count within
// 12 standard deviations, to a few ulps of one.
TEST(UniformTails, SplitsAddUpAndStepByTheProbability) {
  for (const double mean : {2000.5, 54321.7, 3e6 + 0.25}) {
    const double spread = std::sqrt(mean);
    const int step = static_cast<int>(spread / 40.0) + 1;
    for (int k = static_cast<int>(mean - 12.0 * spread); k <= mean + 12.0 * spread; k += step) {
      const double below = poissonLowerTail(k - 1, mean);
      EXPECT_NEAR(below + poissonUpperTail(k, mean), 1.0, 3.0 * kEpsilon) << k << " at " << mean;
      EXPECT_NEAR(poissonLowerTail(k, mean) - below, poissonProbability(k, mean), 2.0 * kEpsilon)
          << k << " at " << mean;
    }
  }
}

// Sums over the same ranges from the tails and term by term, where both
// apply: tails on either side of the mean, ranges across it, on one side of
// it and short ones, at means from 2000 to 160000. They agree to 2e-14 and
// 4e-16 per unit of -log of the sum: the rounding of the terms of the
// series, which grows slowly with the mean (7e-15 seen at 160000), and of
// the deviance in their first term in the far tails.
TEST(PoissonSum, TailsAgreeWithTheSeriesWhereBothApply) {
  const CountTables counts(CountTables::kLargestCapacity);
  for (const double mean : {2000.5, 3000.25, 10000.5, 40000.5, 160000.5}) {
    const double spread = std::sqrt(mean);
    auto at = [&](double z) { return static_cast<int>(std::floor(mean + z * spread)); };
    struct Range {
      int low;
      int high;
    };
    std::vector<Range> ranges;
    for (const double z : {-8.0, -3.0, -1.0, 0.0, 0.5, 2.0, 5.0, 9.0}) {
      ranges.push_back({0, at(z)});
      ranges.push_back({at(z), kNoEnd});
    }
    for (const double from : {-4.0, -2.0, -0.3}) {
      for (const double to : {0.4, 1.7, 3.0}) ranges.push_back({at(from), at(to)});
    }
    ranges.push_back({at(1.0), at(4.0)});
    ranges.push_back({at(-5.0), at(-1.5)});
    ranges.push_back({at(2.0), at(2.0) + 40});
    for (const Range& r : ranges) {
      const double series = poissonSeriesSum(counts, r.low, r.high, mean);
      const double tolerance = (2e-14 + 4e-16 * std::abs(std::log(series))) * series;
      EXPECT_NEAR(poissonSum(counts, r.low, r.high, mean), series, tolerance)
          << "[" << r.low << ", " << r.high << "] at " << mean;
    }
  }
}

// Below kUniformTailsFrom, and for ranges of a few counts at any mean, the
// sums are the series itself, bit for bit: results at the backgrounds and
// counts the tool has always taken stay as they were.
TEST(PoissonSum, TheSeriesBelowTheUniformTails) {
  const CountTables counts(CountTables::kLargestCapacity);
  const double below = std::nextafter(kUniformTailsFrom, 0.0);
  for (const double mean : {0.5, 30.0, 1000.0, below}) {
    for (const int low : {0, static_cast<int>(mean) - 5, static_cast<int>(mean) + 9}) {
      for (const int high : {static_cast<int>(mean) + 40, kNoEnd}) {
        EXPECT_EQ(poissonSum(counts, low, high, mean), poissonSeriesSum(counts, low, high, mean))
            << "[" << low << ", " << high << "] at " << mean;
      }
    }
  }
  for (const double mean : {kUniformTailsFrom, 1e6}) {
    const int low = static_cast<int>(mean) + 500;
    EXPECT_EQ(poissonSum(counts, low, low + 20, mean), poissonSeriesSum(counts, low, low + 20, mean))
        << mean;
  }
}

}  // namespace
}  // namespace fctable
