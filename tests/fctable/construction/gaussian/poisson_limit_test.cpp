// At large backgrounds the Poisson count is a Gaussian measurement:
// x = (n - b) / sqrt(b) measures mu = s / sqrt(b), non-negative. Their
// intervals agree to O(1 / sqrt(b)): the count's variance is b + s, not b,
// which moves an end mu by about z mu / (2 sqrt(b)) (about 3.7 / sqrt(b)
// at the 90% upper limit of x = 3).
#include <gtest/gtest.h>

#include <cmath>

#include "fcsens/fcsens.h"
#include "test_conventions.h"

namespace fctable {
namespace {

TEST(GaussianLimit, PoissonIntervalsApproachItAsOneOverRootB) {
  for (const double b : {100.0, 10000.0}) {
    const double root = std::sqrt(b);
    for (const double sigmas : {-3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0}) {
      const int n = static_cast<int>(std::lround(b + sigmas * root));
      const CountInterval poisson = computeInterval(n, b, 0.9, testing::plainConventions());
      const GaussianInterval gaussian = computeGaussianInterval({}, (n - b) / root, 0.9);
      EXPECT_LT(std::abs(poisson.lower / root - gaussian.lower), 4.0 / root) << "b " << b << ", n " << n;
      EXPECT_LT(std::abs(poisson.upper / root - gaussian.upper), 4.0 / root) << "b " << b << ", n " << n;
    }
  }
}

}  // namespace
}  // namespace fctable
