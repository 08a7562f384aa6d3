// The confidence intervals of a Gaussian measurement: each end is where a
// region's end crosses x, sigma and the range's place scale them exactly,
// and the set of accepted mu is one interval, as a scan of mu finds it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "fcsens/gaussian.h"
#include "gaussian_reference.h"
#include "worker_threads.h"

namespace fctable {
namespace {

using testing::referenceAccepted;
using testing::ReferenceStretch;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

GaussianRegion regionOf(const GaussianMeasurement& g, double mu, double cl) {
  return computeGaussianBelt(g, cl, {mu}).regions[0];
}

// A lower limit inside the range is the mu whose region ends at x above,
// an upper limit the one whose region ends at x below; just beyond each
// such end no region holds x. An end at the range's end holds x itself.
TEST(GaussianInterval, EachEndIsWhereARegionsEndCrossesX) {
  const struct {
    GaussianMeasurement g;
    double cl;
    std::vector<double> xs;
  } cases[] = {
      {{}, 0.9, {-5.0, -1.0, 0.0, 0.5, 1.2815, 1.2816, 2.0, 3.0, 12.0}},
      {{}, 0.6827, {-0.3, 0.3, 1.0, 1.01}},
      {{1.0, 0.0, 1.0}, 0.9, {-2.0, 0.2, 0.8, 1.5, 3.0}},
      {{0.5, -1.0, 1.0}, 0.95, {-2.5, -1.0, 0.0, 0.9, 2.1}},
      {{4.0, 100.0, kInfinity}, 0.99, {90.0, 100.0, 111.0}},
  };
  for (const auto& c : cases) {
    const GaussianMeasurement& g = c.g;
    for (const double x : c.xs) {
      const GaussianInterval interval = computeGaussianInterval(g, x, c.cl);
      ASSERT_FALSE(interval.empty()) << x;
      ASSERT_LE(interval.lower, interval.upper) << x;
      const double close = 1e-9 * g.sigma;
      const double beyond = 1e-7 * g.sigma;
      const GaussianRegion atLower = regionOf(g, interval.lower, c.cl);
      EXPECT_LE(atLower.x1, x);
      if (interval.lower > g.low) {
        EXPECT_NEAR(atLower.x2, x, close) << "x = " << x;
        EXPECT_LT(regionOf(g, interval.lower - beyond, c.cl).x2, x) << "x = " << x;
      } else {
        EXPECT_GE(atLower.x2, x) << "x = " << x;
      }
      const GaussianRegion atUpper = regionOf(g, interval.upper, c.cl);
      EXPECT_GE(atUpper.x2, x);
      if (interval.upper < g.high) {
        EXPECT_NEAR(atUpper.x1, x, close) << "x = " << x;
        EXPECT_GT(regionOf(g, interval.upper + beyond, c.cl).x1, x) << "x = " << x;
      } else {
        EXPECT_LE(atUpper.x1, x) << "x = " << x;
      }
    }
  }
}

// The construction is the same in units of sigma from the range's low end:
// x = 2 with sigma 2 is twice x = 1 with sigma 1, bit for bit (a power of
// two scales exactly), and other sigmas and a moved range scale to rounding.
TEST(GaussianInterval, SigmaAndTheRangesPlaceScaleIt) {
  const GaussianMeasurement unit{};
  for (const double cl : {0.6827, 0.9, 0.99}) {
    for (const double x : {-1.5, 0.0, 1.0, 2.75}) {
      const GaussianInterval one = computeGaussianInterval(unit, x, cl);
      const GaussianInterval two = computeGaussianInterval({2.0, 0.0, kInfinity}, 2.0 * x, cl);
      EXPECT_EQ(two.lower, 2.0 * one.lower) << x;
      EXPECT_EQ(two.upper, 2.0 * one.upper) << x;
      const double sigma = 0.37;
      const double low = -4.1;
      const GaussianInterval moved =
          computeGaussianInterval({sigma, low, kInfinity}, low + sigma * x, cl);
      EXPECT_NEAR(moved.lower, low + sigma * one.lower, 1e-12) << x;
      EXPECT_NEAR(moved.upper, low + sigma * one.upper, 1e-12) << x;
    }
  }
  const GaussianInterval fraction = computeGaussianInterval({1.0, 0.0, 1.0}, 1.5, 0.9);
  const GaussianInterval scaled = computeGaussianInterval({0.25, 0.0, 0.25}, 0.375, 0.9);
  EXPECT_EQ(scaled.lower, 0.25 * fraction.lower);
  EXPECT_EQ(scaled.upper, 0.25 * fraction.upper);
}

// A range bounded on both sides against the reference: a scan of mu in
// steps of 0.02 sigma, each run of accepted points refined by bisection.
TEST(GaussianInterval, TwoSidedRangeAgreesWithTheReference) {
  const struct {
    GaussianMeasurement g;
    double cl;
  } cases[] = {{{1.0, 0.0, 1.0}, 0.9}, {{0.2, 0.0, 1.0}, 0.6827}, {{3.0, -1.0, 1.0}, 0.95}};
  for (const auto& c : cases) {
    const double span = c.g.high - c.g.low;
    for (double k = -2.0; k <= 3.0; k += 0.25) {
      const double x = c.g.low + k * span;
      const GaussianInterval interval = computeGaussianInterval(c.g, x, c.cl);
      const std::vector<ReferenceStretch> reference = referenceAccepted(c.g, x, c.cl, 0.02);
      ASSERT_EQ(reference.size(), 1U) << "x = " << x;
      EXPECT_NEAR(interval.lower, reference[0].from, 1e-9 * c.g.sigma) << "x = " << x;
      EXPECT_NEAR(interval.upper, reference[0].to, 1e-9 * c.g.sigma) << "x = " << x;
    }
  }
}

// Random measured values, sigmas, ranges (open and two-sided, some narrower
// than sigma) and levels: the mu whose region holds x, scanned, are one run
// from the lower to the upper limit, and the regions' ends rise with mu on
// a fine grid (which is what makes the set one interval).
TEST(GaussianInterval, AcceptedMeansAreOneInterval) {
  std::mt19937_64 random(20260613);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int trial = 0; trial < 60; ++trial) {
    const double sigma = std::exp(4.0 * uniform(random) - 2.0);
    const double low = 10.0 * uniform(random) - 5.0;
    const double width = trial % 3 == 0 ? kInfinity : std::exp(5.0 * uniform(random) - 3.0) * sigma;
    const GaussianMeasurement g{sigma, low, low + width};
    const double cl = 0.5 + 0.4999 * uniform(random);
    const double x = low + sigma * (10.0 * uniform(random) - 4.0) +
                     (std::isfinite(width) ? width * uniform(random) : 0.0);
    const GaussianInterval interval = computeGaussianInterval(g, x, cl);
    const std::vector<ReferenceStretch> reference = referenceAccepted(g, x, cl, 0.02);
    ASSERT_EQ(reference.size(), 1U) << "trial " << trial;
    EXPECT_NEAR(interval.lower, reference[0].from, 1e-8 * sigma) << "trial " << trial;
    EXPECT_NEAR(interval.upper, reference[0].to, 1e-8 * sigma) << "trial " << trial;

    const double top = std::isfinite(width) ? g.high : low + 12.0 * sigma;
    std::vector<double> mus;
    for (int k = 0; k <= 2000; ++k) mus.push_back(k == 2000 ? top : low + (top - low) * k / 2000);
    const GaussianBelt belt = computeGaussianBelt(g, cl, mus);
    for (std::size_t k = 1; k < mus.size(); ++k) {
      EXPECT_GE(belt.regions[k].x1, belt.regions[k - 1].x1) << "trial " << trial << ", k " << k;
      EXPECT_GE(belt.regions[k].x2, belt.regions[k - 1].x2) << "trial " << trial << ", k " << k;
    }
  }
}

// Below 50% an x far under the range is held by no region: its set is
// empty (NaN ends); one just above the low end's region is held from the
// low end on.
TEST(GaussianInterval, BelowHalfAnXUnderEveryRegionHasAnEmptySet) {
  const GaussianMeasurement nonNegative{};
  const double cl = 0.3;
  const double lowest = computeGaussianBelt(nonNegative, cl, {0.0}).regions[0].x1;
  const GaussianInterval none = computeGaussianInterval(nonNegative, lowest - 1e-6, cl);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(std::isnan(none.upper));
  const GaussianInterval edge = computeGaussianInterval(nonNegative, lowest + 1e-6, cl);
  ASSERT_FALSE(edge.empty());
  EXPECT_EQ(edge.lower, 0.0);
  EXPECT_GT(edge.upper, 0.0);
  EXPECT_LT(edge.upper, 1e-3);
  // Above a two-sided range likewise.
  const GaussianMeasurement fraction{1.0, 0.0, 1.0};
  const double highest = computeGaussianBelt(fraction, cl, {1.0}).regions[0].x2;
  EXPECT_TRUE(computeGaussianInterval(fraction, highest + 1e-6, cl).empty());
  EXPECT_EQ(computeGaussianInterval(fraction, highest - 1e-6, cl).upper, 1.0);
}

// Many x and levels at once: each interval where the grid says, the same
// on worker threads; what is refused is refused before any work.
TEST(GaussianInterval, GridOfManyValuesAndLevels) {
  const GaussianIntervalRequest request{{-1.0, 0.5, 2.0}, {0.9, 0.6827}, {0.5, 0.0, 2.0}};
  const GaussianIntervalGrid grid = computeGaussianIntervals(request, onWorkerThreads(2));
  EXPECT_EQ(grid.measurement, request.measurement);
  EXPECT_EQ(grid.applied.scope, ConventionScope::None);
  EXPECT_FALSE(grid.applied.nonIncreasing);
  EXPECT_FALSE(grid.applied.roundLimits);
  ASSERT_EQ(grid.intervals.size(), 2U);
  for (std::size_t j = 0; j < 2; ++j) {
    ASSERT_EQ(grid.intervals[j].size(), 3U);
    for (std::size_t k = 0; k < 3; ++k) {
      const GaussianInterval one =
          computeGaussianInterval(request.measurement, request.xs[k], request.levels[j]);
      EXPECT_EQ(grid.intervals[j][k].x, request.xs[k]);
      EXPECT_EQ(grid.intervals[j][k].lower, one.lower);
      EXPECT_EQ(grid.intervals[j][k].upper, one.upper);
    }
  }
  int units = 0;
  const PassRunner counting = [&units](const WorkPass& pass, const UnitOfWork& unit) {
    units += static_cast<int>(pass.units);
    runInOrder(pass, unit);
  };
  const double refusedX[] = {kInfinity, std::nan("")};
  for (const double x : refusedX) {
    EXPECT_THROW(computeGaussianIntervals({{1.0, x}, {0.9}, {}}, counting), std::invalid_argument);
  }
  EXPECT_THROW(computeGaussianIntervals({{1.0}, {0.9, 1.0}, {}}, counting), std::invalid_argument);
  EXPECT_THROW(computeGaussianIntervals({{1.0}, {0.9}, {1.0, 1.0, 0.5}}, counting),
               std::invalid_argument);
  EXPECT_EQ(units, 0);
  // An x whose distance from the range in sigma overflows.
  EXPECT_THROW(computeGaussianInterval({1e-300, 0.0, kInfinity}, 1e10, 0.9),
               std::invalid_argument);
}

}  // namespace
}  // namespace fctable
