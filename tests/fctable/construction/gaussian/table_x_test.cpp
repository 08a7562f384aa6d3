// The paper's Table X: the intervals of a Gaussian measurement of a mean
// known to be non-negative, in units of sigma, at its four levels. Each
// printed value is checked twice: against the construction, and against
// the slow reference, which finds it by a scan of mu and bisection.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fcsens/gaussian.h"
#include "gaussian_reference.h"

namespace fctable {
namespace {

using testing::referenceAccepted;
using testing::ReferenceStretch;

constexpr double kLevels[] = {0.6827, 0.90, 0.95, 0.99};

struct TableRow {
  double x;
  // [lower, upper] at each of kLevels, as printed (two decimals).
  double limits[4][2];
};

// The rows x0 = -3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0 and 3.1: where the
// upper limit is pressed against the boundary, where the lower limit leaves
// it, and where the interval has become the central one.
const TableRow kRows[] = {
    {-3.0, {{0.00, 0.04}, {0.00, 0.26}, {0.00, 0.42}, {0.00, 0.80}}},
    {-2.0, {{0.00, 0.07}, {0.00, 0.40}, {0.00, 0.62}, {0.00, 1.10}}},
    {-1.0, {{0.00, 0.27}, {0.00, 0.81}, {0.00, 1.10}, {0.00, 1.68}}},
    {0.0, {{0.00, 1.00}, {0.00, 1.64}, {0.00, 1.96}, {0.00, 2.58}}},
    {1.0, {{0.24, 2.00}, {0.00, 2.64}, {0.00, 2.96}, {0.00, 3.58}}},
    {2.0, {{1.00, 3.00}, {0.58, 3.64}, {0.35, 3.96}, {0.00, 4.58}}},
    {3.0, {{2.00, 4.00}, {1.37, 4.64}, {1.14, 4.96}, {0.67, 5.58}}},
    {3.1, {{2.10, 4.10}, {1.46, 4.74}, {1.22, 5.06}, {0.77, 5.68}}},
};

double printed(double value) { return std::round(value * 100.0) / 100.0; }

TEST(GaussianTableX, ConstructionAndReferenceBothPrintThePublishedRows) {
  const GaussianMeasurement nonNegative{};
  for (const TableRow& row : kRows) {
    for (int j = 0; j < 4; ++j) {
      const double cl = kLevels[j];
      const GaussianInterval interval = computeGaussianInterval(nonNegative, row.x, cl);
      EXPECT_EQ(printed(interval.lower), row.limits[j][0]) << "x = " << row.x << ", cl " << cl;
      EXPECT_EQ(printed(interval.upper), row.limits[j][1]) << "x = " << row.x << ", cl " << cl;
      const std::vector<ReferenceStretch> reference =
          referenceAccepted(nonNegative, row.x, cl, 0.05);
      ASSERT_EQ(reference.size(), 1U) << "x = " << row.x << ", cl " << cl;
      EXPECT_EQ(printed(reference[0].from), row.limits[j][0]) << "x = " << row.x << ", cl " << cl;
      EXPECT_EQ(printed(reference[0].to), row.limits[j][1]) << "x = " << row.x << ", cl " << cl;
      // The two agree far beyond the printed digits.
      EXPECT_NEAR(interval.lower, reference[0].from, 1e-9) << "x = " << row.x << ", cl " << cl;
      EXPECT_NEAR(interval.upper, reference[0].to, 1e-9) << "x = " << row.x << ", cl " << cl;
    }
  }
}

// At x = 0 the upper limit mu is where the region [0, 2 mu], of equal
// ratio at both ends, holds cl: P(|x - mu| <= mu) = erf(mu / sqrt 2) = cl.
TEST(GaussianTableX, UpperLimitAtZeroIsTheCentralHalfWidth) {
  for (const double cl : kLevels) {
    const GaussianInterval interval = computeGaussianInterval({}, 0.0, cl);
    EXPECT_EQ(interval.lower, 0.0);
    EXPECT_NEAR(std::erf(interval.upper / std::sqrt(2.0)), cl, 1e-14) << cl;
  }
}

}  // namespace
}  // namespace fctable
