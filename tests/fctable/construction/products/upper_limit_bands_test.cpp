// The median and central bands of the upper limit: the quantile rule on a
// small fixture, and the bands against the intervals' upper limits at the
// counts where the Poisson quantiles fall.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fcsens/bands.h"
#include "fcsens/intervals.h"
#include "poisson_tail.h"

namespace fctable {
namespace {

TEST(LimitQuantile, TheLeastLimitWhoseProbabilityReachesTheQuantile) {
  // Unsorted limits, an empty confidence set (NaN) and unnormalised weights:
  // NaN holds 0.25 of the probability, then 1, 2 and 3 a quarter each.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> limits{3.0, 1.0, nan, 2.0};
  const std::vector<double> weights{2.0, 2.0, 2.0, 2.0};
  EXPECT_TRUE(std::isnan(limitQuantile(limits, weights, 0.1)));
  EXPECT_TRUE(std::isnan(limitQuantile(limits, weights, 0.25)));
  EXPECT_EQ(limitQuantile(limits, weights, 0.26), 1.0);
  EXPECT_EQ(limitQuantile(limits, weights, 0.5), 1.0);
  EXPECT_EQ(limitQuantile(limits, weights, 0.51), 2.0);
  EXPECT_EQ(limitQuantile(limits, weights, 0.99), 3.0);
  // Equal limits pool their probability.
  EXPECT_EQ(limitQuantile({4.0, 4.0, 5.0}, {0.3, 0.3, 0.4}, 0.55), 4.0);
  EXPECT_EQ(limitQuantile({4.0, 4.0, 5.0}, {0.3, 0.3, 0.4}, 0.65), 5.0);
}

// The count n at which P(0..n | b) first reaches p, from the Poisson weights.
int quantileCount(double b, double p) {
  const std::vector<double> weights = poissonWeights(b);
  double below = 0.0;
  for (std::size_t n = 0; n < weights.size(); ++n) {
    below += weights[n];
    if (below >= p) return static_cast<int>(n);
  }
  return static_cast<int>(weights.size()) - 1;
}

// Without rounding each band is the upper limit computeIntervals gives the
// count at its quantile (the limits rise with n): found through the
// intervals, not the upper limits the bands walk, over both readings of
// convention A and without it.
TEST(UpperLimitBands, AreTheIntervalsUpperLimitsAtThePoissonQuantiles) {
  Conventions grid;
  grid.roundLimits = false;
  Conventions supremum = grid;
  supremum.reading = WindowReading::Supremum;
  Conventions plain = grid;
  plain.nonIncreasing = false;
  const std::vector<double> backgrounds{0.7, 3.0, 12.5, 60.0};
  const std::vector<double> levels{0.6827, 0.95};
  for (const Conventions& conventions : {grid, supremum, plain}) {
    const BandsGrid bands = computeUpperLimitBands({backgrounds, levels, conventions});
    EXPECT_EQ(bands.applied.nonIncreasing, conventions.nonIncreasing);
    EXPECT_FALSE(bands.applied.roundLimits);
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
      for (std::size_t j = 0; j < levels.size(); ++j) {
        auto limitAt = [&](double p) {
          return computeInterval(quantileCount(backgrounds[i], p), backgrounds[i], levels[j],
                                 conventions)
              .upper;
        };
        const UpperLimitBands& band = bands.bands[i][j];
        const double tolerance = 1e-12 * band.wideUpper;
        EXPECT_NEAR(band.median, limitAt(0.5), tolerance) << backgrounds[i];
        EXPECT_NEAR(band.narrowLower, limitAt((1 - kNarrowBand) / 2), tolerance);
        EXPECT_NEAR(band.narrowUpper, limitAt((1 + kNarrowBand) / 2), tolerance);
        EXPECT_NEAR(band.wideLower, limitAt((1 - kWideBand) / 2), tolerance);
        EXPECT_NEAR(band.wideUpper, limitAt((1 + kWideBand) / 2), tolerance);
      }
    }
  }
}

TEST(UpperLimitBands, RoundBeforeTheQuantilesAndRefuseWhatTheAverageRefuses) {
  const BandsGrid rounded = computeUpperLimitBands({{3.0}, {0.9}, Conventions{}});
  EXPECT_TRUE(rounded.applied.roundLimits);
  const UpperLimitBands& band = rounded.bands[0][0];
  for (const double value :
       {band.median, band.narrowLower, band.narrowUpper, band.wideLower, band.wideUpper}) {
    EXPECT_EQ(value, roundToHundredths(value));
  }
  EXPECT_THROW(computeUpperLimitBands({{-1.0}, {0.9}, Conventions{}}), std::invalid_argument);
  EXPECT_THROW(computeUpperLimitBands({{3.0}, {1.0}, Conventions{}}), std::invalid_argument);
}

}  // namespace
}  // namespace fctable
