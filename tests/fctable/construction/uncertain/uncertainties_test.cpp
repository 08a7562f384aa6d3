// The construction with systematic uncertainties: the averaged likelihood
// and its quadrature, the assumption the exact stretches rest on, the
// reduction to the known background, and the paper's qualitative results.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "averaged_likelihood_model.h"
#include "nuisance_density.h"
#include "poisson_average.h"
#include "uncertain_stretches.h"
#include "fcsens/fcsens.h"

namespace fctable {
namespace {

Uncertainties widths(double efficiencyWidth, double backgroundWidth,
                     UncertaintyShape shape = UncertaintyShape::Gauss,
                     Ordering ordering = Ordering::Hill) {
  return {1.0, efficiencyWidth, backgroundWidth, shape, ordering};
}

double upperLimit(double background, const Uncertainties& uncertainties, int n, double cl = 0.9) {
  const AveragedLikelihood likelihood(background, uncertainties);
  return uncertainStretches(likelihood, cl, n).back().to;
}

// P(k | scale v) averaged over the density, one count at a time, by Boost's
// own adaptive 61-point Gauss-Kronrod in long double over the same range.
long double referenceAverage(const NuisanceDensity& density, double scale, int k) {
  const long double logFactorial = std::lgamma(k + 1.0L);
  auto integrand = [&](long double x) {
    const long double v = density.logScale ? std::exp(x) : x;
    const long double mean = scale * v;
    const long double z = (x - density.centre) / density.width;
    const long double poisson =
        mean > 0 ? std::exp(k * std::log(mean) - mean - logFactorial) : (k == 0 ? 1 : 0);
    return poisson * density.scale * std::exp(-0.5L * z * z);
  };
  return boost::math::quadrature::gauss_kronrod<long double, 61>::integrate(
      integrand, static_cast<long double>(density.from), static_cast<long double>(density.to), 12,
      1e-14L);
}

// The quadrature's relative error, measured against the reference on
// every count that holds more than 1e-12, stays below 1e-10 over narrow,
// wide and very wide densities of both shapes.
TEST(PoissonAverage, IsWithinItsToleranceOfAnIndependentQuadrature) {
  double worst = 0.0;
  for (const UncertaintyShape shape : {UncertaintyShape::Gauss, UncertaintyShape::LogNormal}) {
    for (const double width : {0.01, 0.2, 0.5, 1.0}) {
      const NuisanceDensity density = nuisanceDensity(1.0, width, shape);
      for (const double scale : {0.3, 3.0, 30.0}) {
        const int count = static_cast<int>(scale * 4 + 30);
        const std::vector<double> row = averagedPoissonRow(density, scale, count);
        for (int k = 0; k < count; ++k) {
          const long double expected = referenceAverage(density, scale, k);
          if (expected < 1e-12L) continue;
          const double error = static_cast<double>(
              std::abs(row[static_cast<std::size_t>(k)] - expected) / expected);
          worst = std::max(worst, error);
          EXPECT_LE(error, kRelativeTolerance)
              << "width " << width << " scale " << scale << " k " << k
              << (shape == UncertaintyShape::Gauss ? " gauss" : " lognormal");
        }
      }
    }
  }
  RecordProperty("worst_relative_error", std::to_string(worst));
  std::cout << "worst relative error of the averaged Poisson rows: " << worst << "\n";
}

// q(. | s) is a probability distribution: it sums to 1 over the counts
// countsAt gives, and its slopes to 0.
TEST(AveragedLikelihood, SumsToOneAndItsSlopesToZero) {
  for (const Uncertainties& u : {widths(0.2, 0.0), widths(0.0, 0.4), widths(0.4, 0.4),
                                 widths(1.0, 1.0), widths(0.3, 0.3, UncertaintyShape::LogNormal)}) {
    for (const double background : {0.0, 3.0, 20.0}) {
      const AveragedLikelihood likelihood(background, u);
      for (const double s : {0.0, 0.7, 5.0, 40.0}) {
        std::vector<double> slopes;
        const std::vector<double> q = likelihood.probabilities(s, likelihood.countsAt(s), &slopes);
        double total = 0.0;
        double slope = 0.0;
        for (std::size_t n = 0; n < q.size(); ++n) {
          total += q[n];
          slope += slopes[n];
        }
        EXPECT_NEAR(total, 1.0, 1e-9) << "b " << background << " s " << s;
        EXPECT_NEAR(slope, 0.0, 1e-9) << "b " << background << " s " << s;
      }
    }
  }
}

// The slopes are the derivatives of q: against a central difference.
TEST(AveragedLikelihood, SlopesAreTheDerivativeInS) {
  const AveragedLikelihood likelihood(3.0, widths(0.3, 0.2));
  for (const double s : {0.5, 2.0, 9.0}) {
    std::vector<double> slopes;
    likelihood.probabilities(s, 25, &slopes);
    const double h = 1e-5;
    const std::vector<double> above = likelihood.probabilities(s + h, 25);
    const std::vector<double> below = likelihood.probabilities(s - h, 25);
    for (std::size_t n = 0; n < 25; ++n) {
      EXPECT_NEAR(slopes[n], (above[n] - below[n]) / (2 * h), 1e-7) << "s " << s << " n " << n;
    }
  }
}

// One count's likelihood, found by its own quadrature, is the row's value
// and slope, and its curvature the slope's derivative, for both shapes
// and with one or both widths.
TEST(AveragedLikelihood, OneCountIsTheRowsValueSlopeAndCurvature) {
  for (const Uncertainties& u : {widths(0.3, 0.2), widths(0.0, 0.4), widths(0.4, 0.0),
                                 widths(0.2, 0.3, UncertaintyShape::LogNormal)}) {
    const AveragedLikelihood likelihood(4.0, u);
    for (const double s : {0.7, 3.0, 12.0}) {
      std::vector<double> slopes;
      const std::vector<double> q = likelihood.probabilities(s, 40, &slopes);
      std::vector<double> above;
      std::vector<double> below;
      const double h = 1e-4;
      likelihood.probabilities(s + h, 40, &above);
      likelihood.probabilities(s - h, 40, &below);
      for (const int n : {0, 1, 2, 5, 9, 20}) {
        const auto at = static_cast<std::size_t>(n);
        const CountLikelihood one = likelihood.countLikelihood(s, n);
        EXPECT_NEAR(one.q, q[at], 1e-9 * q[at] + 1e-16) << "s " << s << " n " << n;
        EXPECT_NEAR(one.slope, slopes[at], 1e-8 * std::abs(slopes[at]) + 1e-12) << "s " << s << " n " << n;
        EXPECT_NEAR(one.curvature, (above[at] - below[at]) / (2 * h), 1e-6) << "s " << s << " n " << n;
      }
    }
  }
}

// The likelihood-ratio order: for m > n, q(m | s) / q(n | s) rises with s,
// so that two counts usually swap ranks once. It holds for a log-normal
// efficiency and a Gaussian background. A Gaussian efficiency of width w
// breaks it past about s = 1 / (2 w^2), and a log-normal background (whose
// density is not log-concave) near s = 0; the stretches allow for both.
bool ratiosRise(const AveragedLikelihood& likelihood, double from, double to) {
  constexpr int kCounts = 30;
  std::vector<double> before = likelihood.probabilities(from, kCounts);
  for (double s = from + 0.05; s <= to; s += 0.05) {
    const std::vector<double> q = likelihood.probabilities(s, kCounts);
    for (std::size_t i = 0; i + 1 < kCounts; ++i) {
      if (q[i] < 1e-200 || q[i + 1] < 1e-200 || before[i] < 1e-200 || before[i + 1] < 1e-200)
        continue;
      // Adjacent counts suffice: the ratio of any two is a product of them.
      const double now = std::log(q[i + 1]) - std::log(q[i]);
      const double then = std::log(before[i + 1]) - std::log(before[i]);
      if (now < then - 1e-9) return false;
    }
    before = q;
  }
  return true;
}

TEST(AveragedLikelihood, RatiosOfHigherToLowerCountsRiseWhereTheOrderHolds) {
  for (const double background : {0.5, 3.0, 10.0}) {
    for (const Uncertainties& u :
         {widths(0.0, 0.4), widths(0.0, 1.0), widths(0.4, 0.0, UncertaintyShape::LogNormal),
          widths(1.0, 0.0, UncertaintyShape::LogNormal)}) {
      EXPECT_TRUE(ratiosRise(AveragedLikelihood(background, u), 0.0, 25.0)) << background;
    }
    EXPECT_FALSE(ratiosRise(
        AveragedLikelihood(background, widths(0.0, 1.0, UncertaintyShape::LogNormal)), 0.0, 1.0))
        << background;
    // A Gaussian efficiency of width 0.2: up to 1 / (2 w^2) = 12.5, not beyond.
    const AveragedLikelihood gaussian(background, widths(0.2, 0.2));
    EXPECT_TRUE(ratiosRise(gaussian, 0.0, 12.0)) << background;
    EXPECT_FALSE(ratiosRise(gaussian, 12.0, 25.0)) << background;
  }
}

// With both widths zero the construction is the known-background one bit
// for bit, whatever the shape or ordering; an efficiency e scales the limits
// in mu = e s.
TEST(Uncertainties, ZeroWidthsAreTheKnownBackgroundBitForBit) {
  IntervalRequest known{{0, 1, 2, 5, 9}, {0.0, 3.0, 7.5}, {0.6827, 0.9}, Conventions{}, {}};
  const IntervalGrid expected = computeIntervals(known);
  for (const Uncertainties& u :
       {Uncertainties{1.0, 0.0, 0.0, UncertaintyShape::Gauss, Ordering::Conrad},
        Uncertainties{0.5, 0.0, 0.0, UncertaintyShape::Gauss, Ordering::Hill}}) {
    IntervalRequest request = known;
    request.uncertainties = u;
    const IntervalGrid grid = computeIntervals(request);
    for (std::size_t i = 0; i < grid.intervals.size(); ++i) {
      for (std::size_t j = 0; j < grid.intervals[i].size(); ++j) {
        for (std::size_t k = 0; k < grid.intervals[i][j].size(); ++k) {
          EXPECT_EQ(grid.intervals[i][j][k].lower,
                    expected.intervals[i][j][k].lower / u.efficiency);
          EXPECT_EQ(grid.intervals[i][j][k].upper,
                    expected.intervals[i][j][k].upper / u.efficiency);
        }
      }
    }
  }
  SensitivityRequest sensitivities{{0.0, 3.0}, {0.9}, Conventions{}, {}};
  const SensitivityGrid plain = computeSensitivities(sensitivities);
  sensitivities.uncertainties.ordering = Ordering::Conrad;
  EXPECT_EQ(computeSensitivities(sensitivities).values, plain.values);
}

// The paper's results. A background uncertainty widens the upper limit of
// small counts. With n below b, Conrad's ordering lets the upper limit fall
// as the efficiency uncertainty grows; Hill's does not.
TEST(Uncertainties, BackgroundUncertaintyWidensSmallCountsUpperLimits) {
  for (const int n : {0, 1, 2}) {
    const double known = upperLimit(3.0, widths(0.0, 0.0001), n);
    const double wide = upperLimit(3.0, widths(0.0, 0.4), n);
    EXPECT_GT(wide, known + 0.05) << "n " << n;
  }
}

// Far below a wide background, count 0 holds so little that its q falls
// below what ranks it (1e-14) while it is still accepted: its key jumps to
// -inf there, and every other count swaps with it at that one s. The upper
// limit is that s, found once: solving each count's swap across the jump
// took some 52,000 rows.
TEST(Uncertainties, ACountsLimitWhereItsProbabilityLeavesTheRankedIsFoundOnce) {
  const AveragedLikelihood likelihood(30.0, widths(0.2, 0.2));
  const std::vector<MuStretch> stretches = uncertainStretches(likelihood, 0.9, 0);
  ASSERT_EQ(stretches.size(), 1U);
  const double upper = stretches.back().to;
  EXPECT_GE(likelihood.countLikelihood(upper * (1.0 - 1e-9), 0).q, 1e-14);
  EXPECT_LT(likelihood.countLikelihood(upper * (1.0 + 1e-9), 0).q, 1e-14);
  EXPECT_LE(likelihood.rowsComputed(), 400U);
}

// At b = 6.5 (95%, widths 10% and 20%, Conrad's ordering) count 0 is
// accepted on [0, 1.2486] and again on [1.501, 1.529]. At the walk's sample
// s = 1.369 the counts ranked before 0 hold 0.9542, but 14 and up, ranked
// after it, still hold 0.0449, and as they take probability from the ranked
// ones the set falls below cl once more. A walk that ended where the ranked
// counts held cl missed the island unless a sample fell in it, so the limit
// depended on where the walk sampled.
TEST(Uncertainties, AnIslandAfterTheRankedCountsHoldTheLevelIsFound) {
  const AveragedLikelihood likelihood(
      6.5, widths(0.1, 0.2, UncertaintyShape::Gauss, Ordering::Conrad));
  const std::vector<MuStretch> stretches = uncertainStretches(likelihood, 0.95, 0);
  ASSERT_EQ(stretches.size(), 2U);
  EXPECT_NEAR(stretches[1].from, 1.500960, 1e-6);
  EXPECT_NEAR(stretches[1].to, 1.529170, 1e-6);
  auto accepted = [&](double s) {
    const std::vector<int> region = uncertainRegion(likelihood, s, 0.95).counts;
    return std::find(region.begin(), region.end(), 0) != region.end();
  };
  EXPECT_TRUE(accepted(0.5 * (stretches[1].from + stretches[1].to)));
  EXPECT_FALSE(accepted(0.5 * (stretches[0].to + stretches[1].from)));
  EXPECT_FALSE(accepted(stretches[1].to + 0.01));
  // Walks that step as lower backgrounds do sample other s, and find it too.
  for (const double stepBackground : {6.0, 6.2, 6.4}) {
    const std::optional<MuStretch> top =
        uncertainTopStretch(likelihood, 0.95, 0, 0.0, stepBackground);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->to, stretches[1].to, 1e-9) << "steps of b = " << stepBackground;
  }
}

// Wide Gaussian densities keep a small count likely at any signal under
// Hill's ordering: count 1 at b = 12.76 (99%, widths 48% and 44%) stays
// accepted up to s of about 10^5, where rows of every count take hours. It
// is refused once its expected count passes 100 times n + b + 10 while it
// is still accepted. Count 0 at b = 12 (90%, widths 30% and 40%), left
// behind at 71.67, is walked on past that point to the walk's end.
TEST(Uncertainties, ACountStillAcceptedFarBeyondItsReachIsRefused) {
  const AveragedLikelihood wide(12.757415660487705,
                                widths(0.48359142895611046, 0.44459933832956672));
  try {
    uncertainStretches(wide, 0.99, 1);
    ADD_FAILURE() << "count 1 was not refused";
  } catch (const std::length_error& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("count 1 at b = 12.757415660487705: no upper limit up to mu = ", 0), 0U)
        << message;
  }
  const AveragedLikelihood leftBehind(12.0, widths(0.3, 0.4));
  const std::vector<MuStretch> stretches = uncertainStretches(leftBehind, 0.9, 0);
  ASSERT_EQ(stretches.size(), 5U);
  EXPECT_NEAR(stretches.back().to, 71.666753, 1e-6);
}

TEST(Uncertainties, ConradsLimitsShrinkWithEfficiencyUncertaintyAndHillsDoNot) {
  // 90%, b = 3: the upper limits of n = 0 and 1 at efficiency widths 0, 0.2
  // and 0.4 (the first a width too small to matter). n = 0: Conrad 0.953,
  // 0.937, 0.892; Hill 0.953, 0.962, 0.982.
  for (const int n : {0, 1}) {
    double conrad = upperLimit(3.0, widths(1e-6, 0.0, UncertaintyShape::Gauss, Ordering::Conrad), n);
    double hill = upperLimit(3.0, widths(1e-6, 0.0), n);
    EXPECT_NEAR(conrad, hill, 1e-4);
    for (const double width : {0.2, 0.4}) {
      SCOPED_TRACE("n " + std::to_string(n) + " width " + std::to_string(width));
      const double nextConrad =
          upperLimit(3.0, widths(width, 0.0, UncertaintyShape::Gauss, Ordering::Conrad), n);
      const double nextHill = upperLimit(3.0, widths(width, 0.0), n);
      EXPECT_LT(nextConrad, conrad) << "n " << n << " width " << width;
      EXPECT_GE(nextHill, hill) << "n " << n << " width " << width;
      conrad = nextConrad;
      hill = nextHill;
    }
  }
}

// The stretches against the regions they come from: at points of a fine
// grid (away from the ends) a count is in the region at s exactly when s
// lies in one of its stretches. Random models, counts and levels, holes
// included.
class StretchesOnAFineGrid : public testing::TestWithParam<int> {};

TEST_P(StretchesOnAFineGrid, AgreeWithTheRegions) {
  std::mt19937 random(20261212U + static_cast<unsigned>(GetParam()));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double levels[] = {0.6827, 0.9, 0.95};
  for (int trial = 0; trial < 2; ++trial) {
    // Log-normal widths up to 0.3: wider ones have long tails of counts that
    // make this fine grid slow, not different.
    const bool logNormal = GetParam() % 3 == 0;
    const double widest = logNormal ? 0.3 : 0.6;
    const Uncertainties u{0.5 + unit(random), widest * unit(random), widest * unit(random),
                          logNormal ? UncertaintyShape::LogNormal : UncertaintyShape::Gauss,
                          trial == 0 ? Ordering::Hill : Ordering::Conrad};
    const double background = 8.0 * unit(random);
    const int n = static_cast<int>(12.0 * unit(random));
    const double cl = levels[(GetParam() + trial) % 3];
    SCOPED_TRACE("trial " + std::to_string(trial) + " b " + std::to_string(background) + " n " +
                 std::to_string(n));
    const AveragedLikelihood likelihood(background, u);
    const std::vector<MuStretch> stretches = uncertainStretches(likelihood, cl, n);
    const double top = stretches.back().to + 2.0;
    for (double s = 0.0; s <= top; s += 0.02) {
      bool inside = false;
      bool nearEnd = false;
      for (const MuStretch& stretch : stretches) {
        inside = inside || (stretch.from <= s && s <= stretch.to);
        nearEnd = nearEnd || std::abs(s - stretch.from) < 1e-9 || std::abs(s - stretch.to) < 1e-9;
      }
      if (nearEnd) continue;
      const std::vector<int> region = uncertainRegion(likelihood, s, cl).counts;
      const bool accepted = std::find(region.begin(), region.end(), n) != region.end();
      ASSERT_EQ(accepted, inside) << "s " << s;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RandomModels, StretchesOnAFineGrid, testing::Range(0, 8));

// The belt names the counts a region with a hole leaves out: with a 40%
// background uncertainty at b = 6, count 0 ranks above count 2 at mu = 3.3.
TEST(UncertainBelt, ReportsARegionWithAHole) {
  const std::vector<BeltRegion> belt = computeBelt(6.0, 0.9, {3.0, 3.3}, widths(0.0, 0.4)).regions;
  EXPECT_TRUE(belt[0].missing.empty());
  EXPECT_EQ(belt[1].counts, (CountRange{0, 15}));
  EXPECT_EQ(belt[1].missing, std::vector<int>{2});
  EXPECT_GE(belt[1].probability, 0.9);
}

// The average upper limit with uncertainties is the sum of q(n | 0) times
// each count's upper limit rounded to 0.01.
TEST(UncertainSensitivities, AreTheWeightedRoundedUpperLimits) {
  const Uncertainties u = widths(0.2, 0.2);
  Conventions conventions;
  conventions.nonIncreasing = false;
  SensitivityRequest request{{3.0}, {0.9}, conventions, u};
  const double value = computeSensitivities(request).values[0][0];
  const AveragedLikelihood likelihood(3.0, u);
  const std::vector<double> weights = AveragedLikelihoodModel(3.0, u).noSignalWeights();
  double expected = 0.0;
  for (std::size_t n = 0; n < weights.size(); ++n) {
    const double limit = uncertainStretches(likelihood, 0.9, static_cast<int>(n)).back().to;
    expected += weights[n] * (std::nearbyint(limit * 100.0) / 100.0);
  }
  EXPECT_NEAR(value, expected, 1e-12);
  // With convention A each limit is the largest over b' in [b, b + 1]: the
  // average cannot be lower.
  request.backgrounds = {0.5};
  const double without = computeSensitivities(request).values[0][0];
  request.conventions = Conventions{};
  EXPECT_GE(computeSensitivities(request).values[0][0], without);
}

// The upper limit of n at b' with the same relative widths, by a walk of
// its own.
double limitAt(double background, const Uncertainties& u, int n, double cl = 0.9) {
  const std::vector<MuStretch> stretches =
      uncertainStretches(AveragedLikelihood(background, u), cl, n);
  return stretches.empty() ? std::numeric_limits<double>::quiet_NaN() : stretches.back().to;
}

// Convention A with uncertainties: the upper limit is the largest over
// the window's grid, as a scan of every grid point finds it, in either
// reading, for models where the limit in the expected count rises and falls
// along the window, in both orderings (Conrad's denominators at each point
// searched for from the points before); and as the widths go to zero it
// tends to the known background's.
TEST(UncertainConventionA, IsTheLargestOverTheWindowsGrid) {
  Conventions grid;
  grid.backgroundStep = 0.01;
  Conventions supremum = grid;
  supremum.reading = WindowReading::Supremum;
  for (const Uncertainties& u : {widths(0.1, 0.2), widths(0.0, 1.0),
                                 widths(0.1, 0.2, UncertaintyShape::Gauss, Ordering::Conrad)}) {
    for (const double b : {0.2, 3.0}) {
      for (const int n : {0, 1, 3}) {
        double scanned = 0.0;
        for (int k = 0; k <= 100; ++k) scanned = std::max(scanned, limitAt(b + 0.01 * k, u, n));
        EXPECT_NEAR(computeInterval(n, b, 0.9, grid, runInOrder, u).upper, scanned, 1e-9)
            << "n " << n << " b " << b;
        EXPECT_NEAR(computeInterval(n, b, 0.9, supremum, runInOrder, u).upper, scanned, 1e-9)
            << "n " << n << " b " << b;
      }
    }
  }
  Conventions conventions;
  for (const int n : {0, 1, 2, 4}) {
    const double known = computeInterval(n, 3.0, 0.9, conventions).upper;
    const double tiny =
        computeInterval(n, 3.0, 0.9, conventions, runInOrder, widths(1e-6, 1e-6)).upper;
    EXPECT_NEAR(tiny, known, 1e-5) << "n " << n;
  }
}

// Values a library caller could pass that have no model.
TEST(Uncertainties, RefusesWhatHasNoModel) {
  for (const Uncertainties& u :
       {Uncertainties{0.0, 0.1, 0.0, UncertaintyShape::Gauss, Ordering::Hill},
        Uncertainties{-1.0, 0.1, 0.0, UncertaintyShape::Gauss, Ordering::Hill},
        Uncertainties{1.0, -0.1, 0.0, UncertaintyShape::Gauss, Ordering::Hill},
        Uncertainties{1.0, 0.0, 1.5, UncertaintyShape::Gauss, Ordering::Hill},
        Uncertainties{1.0, std::nan(""), 0.0, UncertaintyShape::Gauss, Ordering::Hill},
        Uncertainties{1.0, 0.0, 0.0, UncertaintyShape::LogNormal, Ordering::Hill}}) {
    EXPECT_THROW(checkUncertainties(u), std::invalid_argument);
  }
  EXPECT_THROW(AveragedLikelihood(-1.0, widths(0.1, 0.1)), std::invalid_argument);
}

}  // namespace
}  // namespace fctable
