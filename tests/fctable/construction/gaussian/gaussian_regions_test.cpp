// The acceptance regions of a Gaussian measurement: equal ratio R at both
// ends and probability cl, for open and two-sided ranges, at and near their
// ends, against the slow reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fcsens/gaussian.h"
#include "gaussian_reference.h"

namespace fctable {
namespace {

using testing::orderingDistance;
using testing::referenceProbability;
using testing::referenceRegion;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct RegionCase {
  GaussianMeasurement measurement;
  double cl;
  std::vector<double> mus;
};

// Means at the range's ends, just inside them, where one end of the region
// leaves the range, and in the middle; levels from 50% up.
const RegionCase kCases[] = {
    {{1.0, 0.0, kInfinity}, 0.9, {0.0, 1e-12, 1e-3, 0.2, 1.0, 1.64, 1.65, 3.0, 40.0}},
    {{1.0, 0.0, kInfinity}, 0.5, {0.0, 0.01, 0.6, 2.0}},
    {{1.0, 0.0, kInfinity}, 0.999999, {0.0, 0.5, 4.8, 4.9, 9.0}},
    {{1.0, 0.0, 1.0}, 0.9, {0.0, 1e-9, 0.25, 0.5, 0.75, 1.0 - 1e-9, 1.0}},
    {{0.3, -1.0, 1.0}, 0.6827, {-1.0, -0.7, 0.0, 0.69, 0.7, 1.0}},
    {{2.5, 10.0, 10.5}, 0.95, {10.0, 10.1, 10.5}},
    {{1e-3, 0.0, 5e-3}, 0.99, {0.0, 1e-3, 4e-3, 5e-3}},
};

// The ratio is equal at both ends (-2 log R at the ends equal), the ends
// hold cl between them, and the slow reference finds the same region. An
// infinite end is one where every x beyond ties at R = 1: only at an end of
// the range, on its outer side.
TEST(GaussianRegion, EndsOfEqualRatioHoldingTheLevel) {
  for (const RegionCase& c : kCases) {
    const GaussianMeasurement& g = c.measurement;
    const GaussianBelt belt = computeGaussianBelt(g, c.cl, c.mus);
    ASSERT_EQ(belt.regions.size(), c.mus.size());
    EXPECT_EQ(belt.measurement, g);
    EXPECT_EQ(belt.applied.scope, ConventionScope::None);
    for (const GaussianRegion& region : belt.regions) {
      const double mu = region.mu;
      EXPECT_LE(region.x1, mu);
      EXPECT_GE(region.x2, mu);
      EXPECT_EQ(std::isinf(region.x1), mu == g.low) << "mu = " << mu;
      EXPECT_EQ(std::isinf(region.x2), mu == g.high) << "mu = " << mu;
      if (std::isfinite(region.x1) && std::isfinite(region.x2)) {
        const double d1 = orderingDistance(g, mu, region.x1);
        const double d2 = orderingDistance(g, mu, region.x2);
        EXPECT_NEAR(d1, d2, 1e-9 * (1.0 + d2)) << "mu = " << mu << ", cl " << c.cl;
      }
      EXPECT_NEAR(referenceProbability(g, mu, region.x1, region.x2), c.cl, 1e-12)
          << "mu = " << mu << ", cl " << c.cl;
      EXPECT_NEAR(region.probability, c.cl, 1e-12);
      // The reference's ends are bisected to far below 1e-9 sigma, each
      // relative to its distance from mu (an end far out, where a region
      // ends along the straight part of D beyond the range, moves by its
      // distance times the other end's error); it takes an end beyond 1e4
      // sigma to be infinite.
      const testing::ReferenceRegion reference = referenceRegion(g, mu, c.cl);
      const auto close = [&](double end) { return 1e-9 * (g.sigma + std::abs(end - mu)); };
      if (std::isfinite(reference.x1)) {
        EXPECT_NEAR(region.x1, reference.x1, close(reference.x1)) << "mu = " << mu << ", cl " << c.cl;
      } else {
        EXPECT_LT(region.x1, mu - 1e4 * g.sigma) << "mu = " << mu << ", cl " << c.cl;
      }
      if (std::isfinite(reference.x2)) {
        EXPECT_NEAR(region.x2, reference.x2, close(reference.x2)) << "mu = " << mu << ", cl " << c.cl;
      } else {
        EXPECT_GT(region.x2, mu + 1e4 * g.sigma) << "mu = " << mu << ", cl " << c.cl;
      }
    }
  }
}

// Below 50% the x beyond an end of the range, which tie at R = 1, hold more
// than cl: the region of the end is the limit of its neighbours', from the
// end out to where the tail holds cl.
TEST(GaussianRegion, BelowHalfTheEndsRegionIsItsNeighboursLimit) {
  const GaussianMeasurement fraction{1.0, 0.0, 1.0};
  for (const double cl : {0.1, 0.3, 0.49}) {
    const GaussianRegion low = computeGaussianBelt(fraction, cl, {0.0}).regions[0];
    EXPECT_EQ(low.x2, 0.0);
    EXPECT_NEAR(referenceProbability(fraction, 0.0, low.x1, low.x2), cl, 1e-14);
    const GaussianRegion high = computeGaussianBelt(fraction, cl, {1.0}).regions[0];
    EXPECT_EQ(high.x1, 1.0);
    EXPECT_NEAR(referenceProbability(fraction, 1.0, high.x1, high.x2), cl, 1e-14);
    // The regions close in on it as the square root of the distance.
    const GaussianBelt inside = computeGaussianBelt(fraction, cl, {1e-14, 1.0 - 1e-14});
    EXPECT_NEAR(inside.regions[0].x1, low.x1, 1e-4) << cl;
    EXPECT_NEAR(inside.regions[0].x2, low.x2, 1e-4) << cl;
    EXPECT_NEAR(inside.regions[1].x1, high.x1, 1e-4) << cl;
    EXPECT_NEAR(inside.regions[1].x2, high.x2, 1e-4) << cl;
  }
}

// Outside the range, or with a range or sigma that is none, nothing is
// computed.
TEST(GaussianRegion, RefusesWhatIsNotAMeasurement) {
  const GaussianMeasurement fraction{1.0, 0.0, 1.0};
  EXPECT_THROW(computeGaussianBelt({}, 0.9, {-0.1}), std::invalid_argument);
  EXPECT_THROW(computeGaussianBelt(fraction, 0.9, {1.0 + 1e-12}), std::invalid_argument);
  EXPECT_THROW(computeGaussianBelt({}, 0.9, {kInfinity}), std::invalid_argument);
  EXPECT_THROW(computeGaussianBelt({}, 0.9, {std::nan("")}), std::invalid_argument);
  for (const double cl : {0.0, 1.0, -0.5, std::nan("")}) {
    EXPECT_THROW(computeGaussianBelt({}, cl, {1.0}), std::invalid_argument) << cl;
  }
  const GaussianMeasurement refused[] = {
      {0.0, 0.0, 1.0},        {-1.0, 0.0, 1.0}, {kInfinity, 0.0, 1.0}, {std::nan(""), 0.0, 1.0},
      {1.0, 1.0, 1.0},        {1.0, 1.0, 0.0},  {1.0, -kInfinity, 0.0}, {1.0, std::nan(""), 1.0},
      {1.0, 0.0, std::nan("")}, {1e300, 0.0, 1e-300}};
  for (const GaussianMeasurement& g : refused) {
    EXPECT_THROW(checkGaussianMeasurement(g), std::invalid_argument)
        << g.sigma << " " << g.low << " " << g.high;
    EXPECT_THROW(computeGaussianBelt(g, 0.9, {}), std::invalid_argument);
  }
}

}  // namespace
}  // namespace fctable
