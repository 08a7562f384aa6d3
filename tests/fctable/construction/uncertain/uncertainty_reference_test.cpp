// Checks of the slow reference for intervals with uncertainties: the
// known-background limits of Feldman and Cousins, q against a closed form and
// against an adaptive quadrature written apart, and the intervals' edges,
// coverage and response to the widths.
#include "uncertainty_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace fctable::reference {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const char* name(Shape shape) { return shape == Shape::Gauss ? "gauss" : "lognormal"; }
const char* name(Ordering ordering) { return ordering == Ordering::Hill ? "hill" : "conrad"; }

::testing::AssertionResult sameInterval(const ReferenceInterval& got, double lower, double upper,
                                        double tolerance) {
  if (std::fabs(got.lower - lower) <= tolerance && std::fabs(got.upper - upper) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "n = " << got.n << ": [" << got.lower << ", "
                                       << got.upper << "], expected [" << lower << ", " << upper
                                       << "]";
}

// Both widths 0: the construction of Feldman and Cousins with a known
// background, where both orderings rank by P(n|s+b) / P(n|max(n,b)). The
// values are those of their tables (b = 0 and b = 3 at 90%, n = 0 at b = 0
// for the other levels), except n = 0 at b = 3: the paper prints 1.08 there
// after making the upper limits non-increasing in b, while the construction
// itself gives 0.95.
TEST(UncertaintyReference, KnownBackgroundGivesFeldmanCousinsIntervals) {
  struct Row {
    double background;
    double cl;
    int n;
    double lower;
    double upper;
  };
  const Row rows[] = {
      {3.0, 0.9, 0, 0.00, 0.95},  {3.0, 0.9, 1, 0.00, 1.88},  {3.0, 0.9, 2, 0.00, 3.04},
      {3.0, 0.9, 3, 0.00, 4.42},  {3.0, 0.9, 4, 0.00, 5.60},  {3.0, 0.9, 5, 0.00, 6.99},
      {3.0, 0.9, 6, 0.15, 8.47},  {3.0, 0.9, 7, 0.89, 9.53},  {3.0, 0.9, 8, 1.51, 10.99},
      {3.0, 0.9, 9, 1.88, 12.30}, {3.0, 0.9, 10, 2.63, 13.50}, {0.0, 0.9, 0, 0.00, 2.44},
      {0.0, 0.9, 1, 0.11, 4.36},  {0.0, 0.9, 2, 0.53, 5.91},  {0.0, 0.9, 3, 1.10, 7.42},
      {0.0, 0.9, 4, 1.47, 8.60},  {0.0, 0.9, 5, 1.84, 9.99},  {0.0, 0.9, 6, 2.21, 11.47},
      {0.0, 0.9, 7, 3.56, 12.53}, {0.0, 0.9, 8, 3.96, 13.99}, {0.0, 0.9, 9, 4.36, 15.30},
      {0.0, 0.9, 10, 5.50, 16.50}, {0.0, 0.6827, 0, 0.00, 1.29}, {0.0, 0.95, 0, 0.00, 3.09},
      {0.0, 0.99, 0, 0.00, 4.74},
  };
  for (const Ordering ordering : {Ordering::Hill, Ordering::Conrad}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(::testing::Message() << name(ordering) << ", b = " << row.background
                                        << ", cl = " << row.cl);
      UncertainCase known{row.background, 0.0, 0.0, Shape::Gauss, ordering};
      known.cl = row.cl;
      const std::vector<ReferenceInterval> intervals = referenceIntervals(known, row.n);
      ASSERT_EQ(intervals.size(), static_cast<std::size_t>(row.n) + 1);
      EXPECT_EQ(intervals.back().n, row.n);
      EXPECT_TRUE(sameInterval(intervals.back(), row.lower, row.upper, 0.005));
    }
  }
}

struct LikelihoodCase {
  Shape shape;
  double background;
  double efficiencyWidth;
  double backgroundWidth;
  double efficiency;
  double s;
};

// Sum over n of q(n|s) is 1: the truncated normal is renormalised, the
// log-normal has its mean at the nominal value, and nothing is lost in the
// cut ranges. The vector and the single values agree.
TEST(UncertaintyReference, AveragedLikelihoodSumsToOne) {
  const LikelihoodCase cases[] = {
      {Shape::Gauss, 3.0, 0.2, 0.2, 1.0, 0.0},      {Shape::Gauss, 3.0, 0.2, 0.2, 1.0, 5.0},
      {Shape::Gauss, 3.0, 0.2, 0.2, 1.0, 30.0},     {Shape::Gauss, 1.0, 0.5, 0.8, 1.0, 10.0},
      {Shape::Gauss, 0.0, 0.3, 0.5, 0.5, 7.0},      {Shape::LogNormal, 3.0, 0.1, 0.3, 1.0, 2.0},
      {Shape::LogNormal, 3.0, 0.5, 0.5, 1.0, 40.0}, {Shape::LogNormal, 10.0, 0.0, 0.4, 2.0, 3.0},
  };
  for (const LikelihoodCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << name(c.shape) << " b = " << c.background << " widths "
                                      << c.efficiencyWidth << ", " << c.backgroundWidth
                                      << " E = " << c.efficiency << " s = " << c.s);
    UncertainCase uncertain{c.background, c.efficiencyWidth, c.backgroundWidth, c.shape};
    uncertain.efficiency = c.efficiency;
    const UncertainReference reference(uncertain);
    const std::vector<double> q = reference.likelihoods(c.s);
    double total = 0.0;
    for (std::size_t n = 0; n < q.size(); ++n) {
      const double single = reference.likelihood(static_cast<int>(n), c.s);
      EXPECT_NEAR(q[n], single, 1e-14 + 1e-12 * single) << "n = " << n;
      total += single;
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
  }
}

// E[X^k exp(-t X)] for k = 0..kMax, X normal(mean, sigma) truncated at zero
// (or exactly mean when sigma is 0): exp(-t X) tilts the normal to mean
// mean - t sigma^2, and the moments of a normal truncated at zero follow
// M_k = m M_(k-1) + (k-1) sigma^2 M_(k-2), with M_1 = m + sigma phi(m/sigma) / Phi(m/sigma).
std::vector<double> tiltedMoments(double mean, double sigma, double t, int kMax) {
  std::vector<double> moments(static_cast<std::size_t>(kMax) + 1);
  if (sigma == 0.0) {
    for (std::size_t k = 0; k < moments.size(); ++k) {
      moments[k] = std::pow(mean, static_cast<double>(k)) * std::exp(-t * mean);
    }
    return moments;
  }
  const auto above = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
  const double tilted = mean - t * sigma * sigma;
  const double z = tilted / sigma;
  const double scale =
      std::exp(-t * mean + 0.5 * t * t * sigma * sigma) * above(z) / above(mean / sigma);
  std::vector<double> m(moments.size());
  m[0] = 1.0;
  if (kMax >= 1) {
    m[1] = tilted + sigma * std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi) / above(z);
  }
  for (std::size_t k = 2; k < m.size(); ++k) {
    m[k] = tilted * m[k - 1] + static_cast<double>(k - 1) * sigma * sigma * m[k - 2];
  }
  for (std::size_t k = 0; k < m.size(); ++k) moments[k] = scale * m[k];
  return moments;
}

// Gaussian shapes: q(n|s) = E[(e s + c)^n exp(-e s - c)] / n!, expanded
// binomially into tilted moments of e and c. The cases keep both tilted
// means positive, where the recursion adds positive terms only.
TEST(UncertaintyReference, GaussianAveragedLikelihoodMatchesClosedForm) {
  struct Case {
    double background;
    double efficiencyWidth;
    double backgroundWidth;
    double efficiency;
    int n;
    double s;
  };
  const Case cases[] = {
      {3.0, 0.0, 0.3, 1.0, 0, 0.0}, {3.0, 0.0, 0.3, 1.0, 2, 4.0},  {3.0, 0.0, 0.3, 1.0, 7, 4.0},
      {1.0, 0.1, 0.0, 1.0, 5, 6.0}, {3.0, 0.2, 0.2, 1.0, 3, 2.0},  {3.0, 0.2, 0.2, 1.0, 12, 10.0},
      {2.0, 0.5, 0.5, 1.0, 2, 2.0}, {0.5, 0.2, 0.6, 0.6, 9, 15.0}, {3.0, 0.3, 0.1, 1.0, 0, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "b = " << c.background << " widths " << c.efficiencyWidth
                                      << ", " << c.backgroundWidth << " E = " << c.efficiency
                                      << " n = " << c.n << " s = " << c.s);
    const std::vector<double> e =
        tiltedMoments(c.efficiency, c.efficiencyWidth * c.efficiency, c.s, c.n);
    const std::vector<double> b =
        tiltedMoments(c.background, c.backgroundWidth * c.background, 1.0, c.n);
    double expected = 0.0;
    for (int k = 0; k <= c.n; ++k) {
      const double binomial = std::exp(std::lgamma(c.n + 1.0) - std::lgamma(k + 1.0) -
                                       std::lgamma(c.n - k + 1.0));
      expected += binomial * std::pow(c.s, k) * e[static_cast<std::size_t>(k)] *
                  b[static_cast<std::size_t>(c.n - k)];
    }
    expected /= std::tgamma(c.n + 1.0);
    UncertainCase uncertain{c.background, c.efficiencyWidth, c.backgroundWidth};
    uncertain.efficiency = c.efficiency;
    EXPECT_NEAR(averagedLikelihood(uncertain, c.n, c.s), expected, 1e-10 * expected);
  }
}

// q(n|s) by nested adaptive Gauss-Kronrod in the values themselves (the
// log-normal too), with Boost's Poisson density.
double adaptiveLikelihood(const UncertainCase& c, int n, double s) {
  using Rule = boost::math::quadrature::gauss_kronrod<double, 31>;
  const auto density = [&](double nominal, double width) {
    return [=, shape = c.shape](double x) {
      const double sigma = width * nominal;
      if (shape == Shape::Gauss) {
        const double z = (x - nominal) / sigma;
        const double above = 0.5 * std::erfc(-nominal / (sigma * std::sqrt(2.0)));
        return std::exp(-0.5 * z * z) / (sigma * std::sqrt(2.0 * std::numbers::pi) * above);
      }
      const double sigmaLog = std::sqrt(std::log(1.0 + width * width));
      const double z = (std::log(x) - std::log(nominal) + 0.5 * sigmaLog * sigmaLog) / sigmaLog;
      return std::exp(-0.5 * z * z) / (x * sigmaLog * std::sqrt(2.0 * std::numbers::pi));
    };
  };
  // An average over one value, split at the nominal value; exact values stand in directly.
  const auto average = [&](double nominal, double width, auto&& f) {
    if (width == 0.0 || nominal == 0.0) return f(nominal);
    const auto weight = density(nominal, width);
    const auto integrand = [&](double x) { return weight(x) * f(x); };
    double from = std::max(0.0, nominal * (1.0 - 12.0 * width));
    double to = nominal * (1.0 + 12.0 * width);
    if (c.shape == Shape::LogNormal) {
      const double sigmaLog = std::sqrt(std::log(1.0 + width * width));
      from = nominal * std::exp(-12.0 * sigmaLog);
      to = nominal * std::exp(12.0 * sigmaLog);
    }
    return Rule::integrate(integrand, from, nominal, 12, 1e-11) +
           Rule::integrate(integrand, nominal, to, 12, 1e-11);
  };
  const auto poisson = [n](double mean) {
    if (mean <= 0.0) return n == 0 ? 1.0 : 0.0;
    return boost::math::pdf(boost::math::poisson_distribution<double>(mean), n);
  };
  return average(c.efficiency, c.efficiencyWidth, [&](double e) {
    return average(c.background, c.backgroundWidth,
                   [&](double background) { return poisson(e * s + background); });
  });
}

// The default 64-point rule over the cut ranges against the adaptive
// quadrature, including wide log-normal widths where the Poisson peak is
// narrow against the range of the efficiency: 1e-6 relative keeps the limits
// well inside 1e-3. With 96 points the rule has converged.
TEST(UncertaintyReference, QuadratureMatchesAdaptiveIntegration) {
  struct Case {
    Shape shape;
    double background;
    double efficiencyWidth;
    double backgroundWidth;
    int n;
    double s;
  };
  const Case cases[] = {
      {Shape::LogNormal, 3.0, 0.5, 0.5, 10, 25.0}, {Shape::LogNormal, 3.0, 0.5, 0.5, 30, 25.0},
      {Shape::LogNormal, 3.0, 0.2, 0.2, 5, 8.0},   {Shape::LogNormal, 0.0, 0.3, 0.0, 4, 6.0},
      {Shape::Gauss, 10.0, 0.3, 0.1, 20, 12.0},    {Shape::Gauss, 3.0, 0.5, 0.5, 10, 28.0},
      {Shape::Gauss, 3.0, 0.2, 0.2, 1, 15.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << name(c.shape) << " b = " << c.background << " widths "
                                      << c.efficiencyWidth << ", " << c.backgroundWidth
                                      << " n = " << c.n << " s = " << c.s);
    const UncertainCase uncertain{c.background, c.efficiencyWidth, c.backgroundWidth, c.shape};
    const double expected = adaptiveLikelihood(uncertain, c.n, c.s);
    EXPECT_NEAR(averagedLikelihood(uncertain, c.n, c.s), expected, 1e-6 * expected);
    EXPECT_NEAR(UncertainReference(uncertain, 96).likelihood(c.n, c.s), expected, 1e-10 * expected);
  }
}

// Limits converge in the number of nodes: the default against 96 points per
// dimension, for the widest log-normal case of the quadrature test.
TEST(UncertaintyReference, IntervalsConvergeInTheNodes) {
  const UncertainCase wide{3.0, 0.5, 0.5, Shape::LogNormal};
  const std::vector<ReferenceInterval> coarse = UncertainReference(wide).intervals(6);
  const std::vector<ReferenceInterval> fine = UncertainReference(wide, 96).intervals(6);
  ASSERT_EQ(coarse.size(), fine.size());
  for (std::size_t n = 0; n < fine.size(); ++n) {
    EXPECT_TRUE(sameInterval(coarse[n], fine[n].lower, fine[n].upper, 1e-4));
  }
}

// Each limit is an edge of acceptance to 1e-7: n is accepted at the limit and
// not just outside it (below a lower limit above 0, above an upper limit),
// and every count accepted at s has s inside its interval.
TEST(UncertaintyReference, LimitsAreEdgesOfTheBelt) {
  const UncertainCase cases[] = {
      {3.0, 0.2, 0.2},
      {3.0, 0.3, 0.1, Shape::LogNormal},
      {1.0, 0.2, 0.3, Shape::Gauss, Ordering::Conrad},
      {3.0, 0.1, 0.3, Shape::LogNormal, Ordering::Conrad, 0.8, 0.6827},
  };
  constexpr int kMaxCount = 8;
  for (const UncertainCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << name(c.shape) << " " << name(c.ordering) << " b = "
                                      << c.background << " widths " << c.efficiencyWidth << ", "
                                      << c.backgroundWidth << " cl = " << c.cl);
    UncertainReference reference(c);
    const std::vector<ReferenceInterval> intervals = reference.intervals(kMaxCount);
    const auto accepted = [&](int n, double s) {
      const std::vector<int> region = reference.region(s);
      return std::find(region.begin(), region.end(), n) != region.end();
    };
    for (const ReferenceInterval& interval : intervals) {
      SCOPED_TRACE(::testing::Message() << "n = " << interval.n);
      ASSERT_LE(interval.lower, interval.upper);
      EXPECT_TRUE(accepted(interval.n, interval.lower));
      if (interval.lower > 0.0) {
        EXPECT_FALSE(accepted(interval.n, interval.lower - 2e-7));
      }
      EXPECT_TRUE(accepted(interval.n, interval.upper));
      EXPECT_FALSE(accepted(interval.n, interval.upper + 2e-7));
    }
    for (double s = 0.0; s < intervals.back().lower; s += 0.37) {
      for (const int n : reference.region(s)) {
        if (n > kMaxCount) continue;
        const ReferenceInterval& interval = intervals[static_cast<std::size_t>(n)];
        EXPECT_LE(interval.lower, s) << "n = " << n << " s = " << s;
        EXPECT_GE(interval.upper, s) << "n = " << n << " s = " << s;
      }
    }
  }
}

// The intervals cover: at each s, the counts whose interval holds s carry at
// least cl of q(n|s) (the belt at s does, and the spanned gaps add to it).
TEST(UncertaintyReference, IntervalsCoverAtLeastTheConfidenceLevel) {
  const UncertainCase cases[] = {
      {3.0, 0.2, 0.2},
      {3.0, 0.2, 0.2, Shape::Gauss, Ordering::Conrad},
      {1.0, 0.3, 0.3, Shape::LogNormal, Ordering::Conrad},
  };
  constexpr int kMaxCount = 14;
  for (const UncertainCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << name(c.shape) << " " << name(c.ordering) << " b = "
                                      << c.background << " widths " << c.efficiencyWidth << ", "
                                      << c.backgroundWidth);
    UncertainReference reference(c);
    const std::vector<ReferenceInterval> intervals = reference.intervals(kMaxCount);
    // Counts above kMaxCount hold none of the signals tried.
    ASSERT_GT(intervals.back().lower, 4.0);
    for (const double s : {0.0, 0.4, 1.3, 2.2, 2.9, 4.0}) {
      double covered = 0.0;
      for (const ReferenceInterval& interval : intervals) {
        if (interval.lower <= s && s <= interval.upper) {
          covered += reference.likelihood(interval.n, s);
        }
      }
      EXPECT_GE(covered, c.cl - 1e-9) << "s = " << s;
    }
  }
}

// Conrad's denominator is the maximum of q(n|.) over s >= 0: no point of a
// grid is higher, and the best grid point is within the grid's reach of it.
TEST(UncertaintyReference, ConradDenominatorIsTheMaximumOverSignal) {
  const UncertainCase cases[] = {
      {3.0, 0.2, 0.2, Shape::Gauss, Ordering::Conrad},
      {3.0, 0.5, 0.5, Shape::LogNormal, Ordering::Conrad},
      {0.0, 0.3, 0.0, Shape::Gauss, Ordering::Conrad},
  };
  for (const UncertainCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << name(c.shape) << " b = " << c.background << " widths "
                                      << c.efficiencyWidth << ", " << c.backgroundWidth);
    UncertainReference reference(c);
    for (const int n : {0, 1, 3, 8, 20}) {
      double best = 0.0;
      for (int k = 0; k <= 1000; ++k) best = std::max(best, reference.likelihood(n, k * 0.05));
      const double denominator = reference.denominator(n);
      EXPECT_GE(denominator, best * (1.0 - 1e-12)) << "n = " << n;
      EXPECT_LE(denominator, best * (1.0 + 1e-3)) << "n = " << n;
    }
  }
}

// The upper limit of n = 0 at b = 3. Hill's ordering widens it as either
// width grows. Conrad's ordering narrows it for small widths instead.
TEST(UncertaintyReference, UpperLimitOfNoEventsAgainstTheWidths) {
  for (const Shape shape : {Shape::Gauss, Shape::LogNormal}) {
    SCOPED_TRACE(name(shape));
    const auto upper = [&](double efficiencyWidth, double backgroundWidth, Ordering ordering) {
      return referenceIntervals({3.0, efficiencyWidth, backgroundWidth, shape, ordering}, 0)
          .front()
          .upper;
    };
    double previousBackground = upper(0.0, 0.0, Ordering::Hill);
    double previousEfficiency = previousBackground;
    for (const double width : {0.1, 0.2, 0.3, 0.5}) {
      const double background = upper(0.0, width, Ordering::Hill);
      const double efficiency = upper(width, 0.0, Ordering::Hill);
      EXPECT_GT(background, previousBackground) << "background width " << width;
      EXPECT_GT(efficiency, previousEfficiency) << "efficiency width " << width;
      previousBackground = background;
      previousEfficiency = efficiency;
    }
    const double known = upper(0.0, 0.0, Ordering::Conrad);
    EXPECT_LT(upper(0.0, 0.1, Ordering::Conrad), known);
    EXPECT_LT(upper(0.0, 0.2, Ordering::Conrad), upper(0.0, 0.1, Ordering::Conrad));
    EXPECT_LT(upper(0.2, 0.0, Ordering::Conrad), upper(0.1, 0.0, Ordering::Conrad));
  }
}

TEST(UncertaintyReference, RejectsInvalidInput) {
  const UncertainCase bad[] = {
      {-1.0, 0.1, 0.1},
      {3.0, -0.1, 0.1},
      {3.0, 0.1, kNaN},
      {3.0, 0.1, 0.1, Shape::Gauss, Ordering::Hill, 0.0},
      {3.0, 0.1, 0.1, Shape::Gauss, Ordering::Hill, 1.0, 1.0},
      {3.0, 0.1, 0.1, Shape::Gauss, Ordering::Hill, 1.0, 0.0},
      {std::numeric_limits<double>::infinity(), 0.1, 0.1},
  };
  for (const UncertainCase& c : bad) EXPECT_THROW(UncertainReference{c}, std::invalid_argument);
  const UncertainCase good{3.0, 0.1, 0.1};
  EXPECT_THROW(UncertainReference(good, 50), std::invalid_argument);
  UncertainReference reference(good);
  EXPECT_THROW(reference.likelihood(-1, 1.0), std::invalid_argument);
  EXPECT_THROW(reference.likelihood(0, -0.5), std::invalid_argument);
  EXPECT_THROW(reference.likelihoods(kNaN), std::invalid_argument);
  EXPECT_THROW(reference.region(1e7), std::invalid_argument);
  EXPECT_THROW(reference.intervals(-1), std::invalid_argument);
  EXPECT_THROW(reference.denominator(-2), std::invalid_argument);
}

}  // namespace
}  // namespace fctable::reference
