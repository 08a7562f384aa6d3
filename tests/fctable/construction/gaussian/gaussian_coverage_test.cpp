// The coverage of a Gaussian measurement's intervals, found from their
// ends: for a continuous x it is the level at every mu.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "fcsens/gaussian.h"
#include "worker_threads.h"

namespace fctable {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// At the range's ends (where a set of x reaches infinity), just inside
// them, where the intervals stop touching the boundary, and far from it;
// open and two-sided ranges; levels below 50% too, where some sets are
// empty.
TEST(GaussianCoverage, IsTheLevelAtEveryMu) {
  const struct {
    GaussianMeasurement g;
    std::vector<double> levels;
    std::vector<double> mus;
  } cases[] = {
      {{}, {0.6827, 0.9, 0.95, 0.99, 0.3}, {0.0, 1e-9, 0.01, 0.5, 1.0, 1.3, 1.7, 2.0, 5.0, 30.0}},
      {{1.0, 0.0, 1.0}, {0.9, 0.5, 0.2}, {0.0, 1e-6, 0.3, 0.5, 0.9, 1.0}},
      {{0.05, -1.0, 1.0}, {0.95}, {-1.0, -0.96, 0.0, 0.999, 1.0}},
      {{7.0, 3.0, kInfinity}, {0.999999}, {3.0, 10.0, 60.0}},
  };
  for (const auto& c : cases) {
    for (const double cl : c.levels) {
      const GaussianCoverage coverage = computeGaussianCoverage(c.g, cl, c.mus, onWorkerThreads(2));
      EXPECT_EQ(coverage.measurement, c.g);
      EXPECT_EQ(coverage.cl, cl);
      EXPECT_EQ(coverage.mus, c.mus);
      EXPECT_EQ(coverage.applied.scope, ConventionScope::None);
      ASSERT_EQ(coverage.values.size(), c.mus.size());
      for (std::size_t i = 0; i < c.mus.size(); ++i) {
        EXPECT_NEAR(coverage.values[i], cl, 1e-9) << "mu = " << c.mus[i] << ", cl " << cl;
      }
    }
  }
  EXPECT_THROW(computeGaussianCoverage({1.0, 0.0, 1.0}, 0.9, {0.5, 2.0}), std::invalid_argument);
  EXPECT_THROW(computeGaussianCoverage({}, 1.5, {0.5}), std::invalid_argument);
}

}  // namespace
}  // namespace fctable
