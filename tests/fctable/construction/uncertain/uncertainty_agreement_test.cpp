// The intervals with uncertainties against a slow independent reference:
// plain nested quadrature of q(n | s) and a fine scan in s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "fcsens/fcsens.h"
#include "uncertainty_reference.h"

namespace fctable {
namespace {

namespace ref = fctable::reference;

constexpr double kAgreement = 1e-3;

struct Model {
  double efficiencyWidth;
  double backgroundWidth;
  UncertaintyShape shape = UncertaintyShape::Gauss;
  Ordering ordering = Ordering::Hill;
  double efficiency = 1.0;
};

std::string describe(double background, const Model& model) {
  return "b = " + std::to_string(background) + ", widths " +
         std::to_string(model.efficiencyWidth) + " / " + std::to_string(model.backgroundWidth) +
         (model.shape == UncertaintyShape::LogNormal ? ", lognormal" : ", gauss") +
         (model.ordering == Ordering::Conrad ? ", conrad" : ", hill") +
         ", efficiency " + std::to_string(model.efficiency);
}

// Intervals of n = 0 .. maxCount at 90% from the construction and from the
// reference agree to kAgreement at both ends.
void expectAgreement(double background, const Model& model, int maxCount) {
  SCOPED_TRACE(describe(background, model));
  IntervalRequest request;
  for (int n = 0; n <= maxCount; ++n) request.counts.push_back(n);
  request.backgrounds = {background};
  request.levels = {0.9};
  request.conventions.nonIncreasing = false;  // the reference has no convention A
  request.uncertainties = {model.efficiency, model.efficiencyWidth, model.backgroundWidth,
                           model.shape, model.ordering};
  const IntervalGrid grid = computeIntervals(request);

  const ref::UncertainCase reference{
      background,
      model.efficiencyWidth,
      model.backgroundWidth,
      model.shape == UncertaintyShape::Gauss ? ref::Shape::Gauss : ref::Shape::LogNormal,
      model.ordering == Ordering::Hill ? ref::Ordering::Hill : ref::Ordering::Conrad,
      model.efficiency,
      0.9};
  ref::UncertainReference slow(reference);
  const std::vector<ref::ReferenceInterval> expected = slow.intervals(maxCount);
  ASSERT_EQ(expected.size(), grid.intervals[0][0].size());
  auto accepted = [&](int n, double s) {
    const std::vector<int> region = slow.region(s);
    return std::find(region.begin(), region.end(), n) != region.end();
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const CountInterval& found = grid.intervals[0][0][i];
    const std::vector<MuStretch>& stretches = found.stretches;
    SCOPED_TRACE("n = " + std::to_string(found.n));
    // The reference's scan in steps of 0.01 can step over an island; one
    // the construction finds beyond the reference's ends must then be
    // accepted by the reference too, and the reference's end must be the
    // end of a stretch found.
    auto endOfSomeStretch = [&](double end, bool upper) {
      for (const MuStretch& stretch : stretches) {
        if (std::abs((upper ? stretch.to : stretch.from) - end) <= kAgreement) return true;
      }
      return false;
    };
    if (std::abs(found.upper - expected[i].upper) > kAgreement) {
      const MuStretch& island = stretches.back();
      EXPECT_GT(found.upper, expected[i].upper);
      EXPECT_TRUE(accepted(found.n, 0.5 * (island.from + island.to)));
      EXPECT_TRUE(endOfSomeStretch(expected[i].upper, true)) << expected[i].upper;
    }
    if (std::abs(found.lower - expected[i].lower) > kAgreement) {
      const MuStretch& island = stretches.front();
      EXPECT_LT(found.lower, expected[i].lower);
      EXPECT_TRUE(accepted(found.n, 0.5 * (island.from + island.to)));
      EXPECT_TRUE(endOfSomeStretch(expected[i].lower, false)) << expected[i].lower;
    }
  }
}

// A background and an efficiency width.
class AgreementAt : public testing::TestWithParam<std::tuple<double, double>> {};

// Each background 0, 1, 3, 6 and every pair of widths 0, 0.1, 0.2 and 0.4,
// Gaussian, ordered as Hill does.
TEST_P(AgreementAt, EveryBackgroundWidth) {
  const auto [background, efficiencyWidth] = GetParam();
  for (const double backgroundWidth : {0.0, 0.1, 0.2, 0.4}) {
    expectAgreement(background, {efficiencyWidth, backgroundWidth}, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Uncertainties, AgreementAt,
                         testing::Combine(testing::Values(0.0, 1.0, 3.0, 6.0),
                                          testing::Values(0.0, 0.1, 0.2, 0.4)));

// Conrad's ordering, log-normal shapes and an efficiency other than 1; and
// backgrounds where count 0 has an island above the s at which the counts
// ranked before it first hold the level (b = 4: [1.174, 1.329]).
TEST(UncertaintyAgreement, OtherOrderingsShapesAndEfficiencies) {
  const struct {
    double background;
    Model model;
  } cases[] = {
      {3.0, {0.2, 0.2, UncertaintyShape::Gauss, Ordering::Conrad}},
      {1.0, {0.4, 0.0, UncertaintyShape::Gauss, Ordering::Conrad}},
      {6.0, {0.0, 0.4, UncertaintyShape::Gauss, Ordering::Conrad}},
      {3.0, {0.3, 0.3, UncertaintyShape::LogNormal, Ordering::Hill}},
      {3.0, {0.2, 0.0, UncertaintyShape::LogNormal, Ordering::Conrad}},
      {2.0, {0.1, 0.2, UncertaintyShape::Gauss, Ordering::Hill, 0.6}},
      {4.0, {0.1, 0.2}},
      {7.5, {0.4, 0.1}},
  };
  for (const auto& c : cases) expectAgreement(c.background, c.model, 10);
}

}  // namespace
}  // namespace fctable
