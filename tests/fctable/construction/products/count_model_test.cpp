// What the products say of how a result was made, and what they refuse to
// be asked, for both count models.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "count_model.h"
#include "fcsens/fcsens.h"

namespace fctable {
namespace {

Uncertainties widths(double efficiency, double background) {
  Uncertainties u;
  u.efficiencyWidth = efficiency;
  u.backgroundWidth = background;
  return u;
}

// The conventions a result names are those the construction applied:
// convention A only where asked and the model has it, B only for averages.
TEST(AppliedConventions, AreWhatTheConstructionDid) {
  Conventions sup;
  sup.reading = WindowReading::Supremum;
  Conventions off;
  off.nonIncreasing = false;
  off.roundLimits = false;
  const struct {
    Conventions asked;
    Uncertainties model;
    bool nonIncreasing;
    bool modelHasA;
    bool roundLimits;
    double step;
  } cases[] = {
      {Conventions{}, {}, true, true, true, 0.002},
      {sup, {}, true, true, true, 0.0},
      {off, {}, false, true, false, 0.0},
      {Conventions{}, widths(0.2, 0.0), true, true, true, 0.002},
      {off, widths(0.0, 0.2), false, true, false, 0.0},
  };
  for (const auto& c : cases) {
    const SensitivityGrid averages = computeSensitivities({{1.0}, {0.9}, c.asked, c.model});
    EXPECT_EQ(averages.applied.scope, ConventionScope::Averages);
    EXPECT_EQ(averages.applied.nonIncreasing, c.nonIncreasing);
    EXPECT_EQ(averages.applied.modelHasConventionA, c.modelHasA);
    EXPECT_EQ(averages.applied.roundLimits, c.roundLimits);
    EXPECT_EQ(averages.applied.backgroundStep, c.step);
    if (c.nonIncreasing) {
      EXPECT_EQ(averages.applied.reading, c.asked.reading);
    }

    const IntervalGrid intervals = computeIntervals({{1}, {1.0}, {0.9}, c.asked, c.model});
    EXPECT_EQ(intervals.applied.scope, ConventionScope::Intervals);
    EXPECT_EQ(intervals.applied.nonIncreasing, c.nonIncreasing);
    EXPECT_FALSE(intervals.applied.roundLimits);

    const Belt belt = computeBelt(1.0, 0.9, {0.5}, c.model);
    EXPECT_EQ(belt.applied.scope, ConventionScope::Regions);
    EXPECT_FALSE(belt.applied.nonIncreasing);
  }
}

// A library caller may pass anything: every product refuses what has no
// meaning with std::invalid_argument, before any work.
TEST(Products, RefuseWhatHasNoMeaning) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double b : {-1.0, nan, infinity}) {
    EXPECT_THROW(computeSensitivities({{b}, {0.9}, {}, {}}), std::invalid_argument) << b;
    EXPECT_THROW(computeIntervals({{0}, {b}, {0.9}, {}, {}}), std::invalid_argument) << b;
    EXPECT_THROW(computeBelt(b, 0.9, {1.0}), std::invalid_argument) << b;
    EXPECT_THROW(computeCoverage(b, 0.9, 1.0, {}), std::invalid_argument) << b;
  }
  for (const double cl : {0.0, 1.0, -0.5, 1.5, nan}) {
    EXPECT_THROW(computeSensitivities({{1.0}, {cl}, {}, {}}), std::invalid_argument) << cl;
    EXPECT_THROW(computeIntervals({{0}, {1.0}, {cl}, {}, {}}), std::invalid_argument) << cl;
    EXPECT_THROW(computeBelt(1.0, cl, {1.0}), std::invalid_argument) << cl;
  }
  EXPECT_THROW(computeIntervals({{-1}, {1.0}, {0.9}, {}, {}}), std::invalid_argument);
  for (const double mu : {-1.0, nan, infinity}) {
    EXPECT_THROW(computeBelt(1.0, 0.9, {mu}), std::invalid_argument) << mu;
    EXPECT_THROW(computeCoverage(1.0, 0.9, mu, {}), std::invalid_argument) << mu;
  }
  // Beyond the reach of the tables: refused before they are made.
  EXPECT_THROW(computeIntervals({{0}, {1e12}, {0.9}, {}, {}}), std::length_error);
  EXPECT_THROW(computeBelt(1.0, 0.9, {1e300}), std::length_error);
}

// The one place that chooses the model: the known background unless a
// width is above 0.
TEST(CountModels, ChooseTheKnownBackgroundForZeroWidths) {
  Uncertainties halfEfficiency;
  halfEfficiency.efficiency = 0.5;
  const CountModels known(halfEfficiency, 10, 0.0, 3.0);
  const std::unique_ptr<CountModel> model = known.at(3.0);
  EXPECT_TRUE(model->hasConventionA());
  EXPECT_TRUE(model->limitsInOneWalk());
  EXPECT_EQ(model->expectedCount(2.0), 4.0);
  // The efficiency scales mu and nothing else: the limits of e = 0.5 are
  // twice those of e = 1, and the probability is that of e mu + b.
  const std::unique_ptr<CountModel> plain = CountModels({}, 10, 0.0, 3.0).at(3.0);
  EXPECT_EQ(model->upperLimits(0.9, 0, 4).back(), 2.0 * plain->upperLimits(0.9, 0, 4).back());
  EXPECT_EQ(model->probability(4, 2.0), plain->probability(4, 1.0));

  const CountModels uncertain(widths(0.1, 0.1), 10, 0.0, 3.0);
  const std::unique_ptr<CountModel> averaged = uncertain.at(3.0);
  EXPECT_FALSE(averaged->limitsInOneWalk());
  EXPECT_EQ(averaged->atBackground(4.0)->background(), 4.0);
  EXPECT_THROW(CountModels(widths(-0.1, 0.0), 10, 0.0, 3.0), std::invalid_argument);
}

}  // namespace
}  // namespace fctable
