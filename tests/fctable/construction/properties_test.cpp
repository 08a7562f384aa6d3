// Properties of the construction over random models drawn from a fixed
// seed: the intervals' stretches are ordered and each end is where the
// region changes, as an independent sum finds it; upper limits never fall
// as the count rises; the coverage is never below the level; every call
// runs the units of work it states, and a walk in mu ends soon after the
// limit it finds. Each failure names the seed and the model, so that it can
// be drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fcsens/fcsens.h"

namespace fctable {
namespace {

constexpr std::uint64_t kSeed = 0x5eed2026;

// An end is checked this far inside and outside, relative: far above the
// few ulps to which the construction finds its ends, and above the 1e-9
// within which the coverage takes two ends as one.
constexpr double kStep = 1e-7;

// Uniform numbers from the standard's mt19937_64 alone, so that a seed
// draws the same models with any standard library.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : seed_(seed), engine_(seed) {}
  std::uint64_t seed() const { return seed_; }
  double uniform(double low, double high) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
  }
  double logUniform(double low, double high) {
    return std::exp(uniform(std::log(low), std::log(high)));
  }
  int integer(int low, int high) {
    return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }

 private:
  std::uint64_t seed_;
  std::mt19937_64 engine_;
};

// A count model: background, level, efficiency and widths, convention A.
struct CountCase {
  std::uint64_t seed;
  int index;
  double background;
  double cl;
  Uncertainties uncertainties;
  Conventions conventions;

  std::string describe() const {
    std::ostringstream text;
    text.precision(17);
    text << "seed " << seed << ", model " << index << ": b " << background << ", cl " << cl
         << ", efficiency " << uncertainties.efficiency << " +- " << uncertainties.efficiencyWidth
         << ", background +- " << uncertainties.backgroundWidth << ", "
         << (uncertainties.shape == UncertaintyShape::Gauss ? "gauss" : "lognormal") << ", "
         << (uncertainties.ordering == Ordering::Hill ? "hill" : "conrad") << ", A "
         << (conventions.nonIncreasing ? "on, step " : "off");
    if (conventions.nonIncreasing) text << conventions.backgroundStep;
    return text.str();
  }
};

// A known background over 0..1000, most models below 30 where counts are
// many per unit of mu; the efficiency scales mu.
CountCase drawKnown(Draw& draw, int index, bool conventionA) {
  CountCase model{draw.seed(), index, 0.0, draw.uniform(0.5, 0.999), {}, {}};
  const double kind = draw.uniform(0.0, 1.0);
  if (kind < 0.1) {
    model.background = 0.0;
  } else if (kind < 0.7) {
    model.background = draw.uniform(0.0, 30.0);
  } else {
    model.background = draw.logUniform(30.0, 1000.0);
  }
  if (draw.chance(0.3)) model.uncertainties.efficiency = draw.uniform(0.3, 2.0);
  model.conventions.nonIncreasing = conventionA;
  model.conventions.roundLimits = false;
  return model;
}

// An uncertain efficiency or background (or both) at a small background,
// with modest widths: each walk in mu then takes milliseconds.
CountCase drawUncertain(Draw& draw, int index, Ordering ordering) {
  CountCase model{draw.seed(), index, draw.uniform(0.0, 20.0), draw.uniform(0.5, 0.99), {}, {}};
  Uncertainties& u = model.uncertainties;
  const int which = draw.integer(0, 2);
  if (which != 1) u.efficiencyWidth = draw.uniform(0.01, 0.25);
  if (which != 0) u.backgroundWidth = draw.uniform(0.01, 0.4);
  u.shape = draw.chance(0.5) ? UncertaintyShape::Gauss : UncertaintyShape::LogNormal;
  u.ordering = ordering;
  if (u.ordering == Ordering::Conrad) {
    // Its best likelihood is a maximum over mu: ten times Hill's cost, the
    // more so for wide backgrounds.
    model.background = std::min(model.background, draw.uniform(0.0, 6.0));
    u.efficiencyWidth = std::min(u.efficiencyWidth, 0.2);
    u.backgroundWidth = std::min(u.backgroundWidth, 0.25);
  }
  if (draw.chance(0.3)) u.efficiency = draw.uniform(0.5, 1.5);
  model.conventions.nonIncreasing = false;
  model.conventions.roundLimits = false;
  return model;
}

// Counts about b: 0 and a few within four standard deviations of it.
std::vector<int> drawCounts(Draw& draw, double background, int howMany) {
  const double spread = 4.0 * std::sqrt(background + 1.0);
  const int low = std::max(0, static_cast<int>(background - spread));
  const int high = static_cast<int>(background + spread) + 3;
  std::vector<int> counts{0};
  while (static_cast<int>(counts.size()) < howMany) {
    const int n = draw.integer(low, high);
    if (std::find(counts.begin(), counts.end(), n) == counts.end()) counts.push_back(n);
  }
  std::sort(counts.begin(), counts.end());
  return counts;
}

// log P(m | mean) in long double.
long double logPoisson(int m, long double mean) {
  if (m == 0) return -mean;
  return static_cast<long double>(m) * std::log(mean) - mean -
         std::lgamma(static_cast<long double>(m) + 1.0L);
}

// The independent reference of the known background: n is accepted at
// expected signal s when the counts ranked before it by R(m) = P(m | s + b)
// / P(m | max(s_best, 0) + b), s_best = m - b (ties to the lower count),
// hold less than cl.
bool referenceAccepts(int n, long double s, long double b, long double cl) {
  const long double mean = s + b;
  auto logRatio = [&](int m) {
    if (m == 0) return -s;  // P(0 | s + b) / P(0 | b)
    const long double best = std::max(static_cast<long double>(m), b);
    return static_cast<long double>(m) * std::log(mean / best) - mean + best;
  };
  const long double rankOfN = logRatio(n);
  const int last = static_cast<int>(mean + 40.0L * std::sqrt(mean) + 60.0L);
  long double before = 0.0L;
  for (int m = 0; m <= last; ++m) {
    const long double r = logRatio(m);
    if (r > rankOfN || (r == rankOfN && m < n)) before += std::exp(logPoisson(m, mean));
  }
  return before < cl;
}

// The same over convention A's grid of backgrounds: b' = b, b + step, ...,
// b + 1, each rounded to a multiple of 1e-9.
std::vector<double> windowOf(double background, double step) {
  const auto key = [](double b) { return std::llround(b * 1e9); };
  const long long last = key(background + 1.0);
  std::vector<double> window{static_cast<double>(key(background)) / 1e9};
  for (int i = 1; key(background + i * step) < last; ++i) {
    window.push_back(static_cast<double>(key(background + i * step)) / 1e9);
  }
  window.push_back(static_cast<double>(last) / 1e9);
  return window;
}

// The stretches are non-empty, increasing, disjoint and run from lower to
// upper; an empty set has NaN ends.
void expectOrderedStretches(const CountInterval& interval) {
  SCOPED_TRACE("n = " + std::to_string(interval.n));
  if (interval.empty()) {
    EXPECT_TRUE(std::isnan(interval.lower));
    EXPECT_TRUE(std::isnan(interval.upper));
    return;
  }
  EXPECT_GE(interval.lower, 0.0);
  EXPECT_LE(interval.lower, interval.upper);
  EXPECT_EQ(interval.stretches.front().from, interval.lower);
  EXPECT_EQ(interval.stretches.back().to, interval.upper);
  for (std::size_t i = 0; i < interval.stretches.size(); ++i) {
    const MuStretch& stretch = interval.stretches[i];
    EXPECT_LE(stretch.from, stretch.to) << "stretch " << i;
    if (i > 0) {
      EXPECT_LT(interval.stretches[i - 1].to, stretch.from) << "stretch " << i;
    }
  }
}

// Every end of the stretches of n at b, checked with the reference just
// inside (accepted) and just outside (not), where a neighbouring stretch
// or the stretch's other end lies beyond the step; a start at 0 is
// checked at 0 itself.
// With `lastEndAtB` false the last end is convention A's and is left out.
void expectEndsWhereTheRegionChanges(const CountCase& model, const CountInterval& interval,
                                     bool lastEndAtB) {
  const long double e = model.uncertainties.efficiency;
  const auto accepts = [&](double mu) {
    return referenceAccepts(interval.n, e * mu, model.background, model.cl);
  };
  const auto& stretches = interval.stretches;
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const MuStretch& stretch = stretches[i];
    const double previousEnd = i > 0 ? stretches[i - 1].to : -1.0;
    const double nextStart =
        i + 1 < stretches.size() ? stretches[i + 1].from : std::numeric_limits<double>::infinity();
    if (stretch.from == 0.0) {
      EXPECT_TRUE(accepts(0.0)) << "n " << interval.n << " at 0";
    } else {
      const double inside = stretch.from * (1.0 + kStep);
      const double outside = stretch.from * (1.0 - kStep);
      if (inside < stretch.to) {
        EXPECT_TRUE(accepts(inside)) << "n " << interval.n << " just above " << stretch.from;
      }
      if (outside > previousEnd) {
        EXPECT_FALSE(accepts(outside)) << "n " << interval.n << " just below " << stretch.from;
      }
    }
    if (i + 1 == stretches.size() && !lastEndAtB) continue;
    // A stretch that is the point 0 (low counts tie there) ends just above.
    const double inside = stretch.to * (1.0 - kStep);
    const double outside = stretch.to > 0.0 ? stretch.to * (1.0 + kStep) : kStep;
    if (inside > stretch.from) {
      EXPECT_TRUE(accepts(inside)) << "n " << interval.n << " just below " << stretch.to;
    }
    if (outside < nextStart) {
      EXPECT_FALSE(accepts(outside)) << "n " << interval.n << " just above " << stretch.to;
    }
  }
}

// Known background, convention A off: the stretches are the construction
// itself, and every end is checked. A wrong rank crossing, a level
// crossing on the wrong side, a lost or merged stretch fails here.
TEST(ConstructionProperties, KnownBackgroundEndsAreWhereTheRegionChanges) {
  Draw draw(kSeed);
  for (int index = 0; index < 150; ++index) {
    const CountCase model = drawKnown(draw, index, false);
    SCOPED_TRACE(model.describe());
    const std::vector<int> counts = drawCounts(draw, model.background, 6);
    const IntervalGrid grid = computeIntervals(
        {counts, {model.background}, {model.cl}, model.conventions, model.uncertainties});
    for (const CountInterval& interval : grid.intervals[0][0]) {
      expectOrderedStretches(interval);
      if (interval.empty()) {
        // No mu accepts n: neither 0 nor its best, where its mean is n.
        const long double best = std::max(0.0, interval.n - model.background);
        EXPECT_FALSE(referenceAccepts(interval.n, 0.0L, model.background, model.cl));
        EXPECT_FALSE(referenceAccepts(interval.n, best, model.background, model.cl));
        continue;
      }
      expectEndsWhereTheRegionChanges(model, interval, true);
    }
  }
}

// Convention A on: the stretches are those of b, but the last ends at the
// largest limit over the window, which is where n stops being accepted at
// one b' of the grid and at none above it. An upper limit from the wrong
// b', or one that missed an island born in the window, fails here.
TEST(ConstructionProperties, ConventionAsLimitIsTheLargestOverItsWindow) {
  Draw draw(kSeed + 1);
  for (int index = 0; index < 24; ++index) {
    CountCase model = drawKnown(draw, index, true);
    // The reference looks at every b' of the window: small backgrounds, a
    // coarser grid for some.
    model.background = std::min(model.background, draw.uniform(0.0, 15.0));
    if (draw.chance(0.5)) model.conventions.backgroundStep = 0.01;
    SCOPED_TRACE(model.describe());
    const std::vector<int> counts = drawCounts(draw, model.background, 4);
    const IntervalGrid grid = computeIntervals(
        {counts, {model.background}, {model.cl}, model.conventions, model.uncertainties});
    Conventions plain = model.conventions;
    plain.nonIncreasing = false;
    const IntervalGrid atB =
        computeIntervals({counts, {model.background}, {model.cl}, plain, model.uncertainties});
    const std::vector<double> window = windowOf(model.background, model.conventions.backgroundStep);
    const long double e = model.uncertainties.efficiency;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      const CountInterval& interval = grid.intervals[0][0][k];
      const CountInterval& plainInterval = atB.intervals[0][0][k];
      expectOrderedStretches(interval);
      if (interval.empty()) continue;
      expectEndsWhereTheRegionChanges(model, interval, false);
      // A raises the last end only.
      ASSERT_EQ(interval.stretches.size(), plainInterval.stretches.size()) << "n " << interval.n;
      EXPECT_GE(interval.upper, plainInterval.upper) << "n " << interval.n;
      const int n = interval.n;
      const double inside = interval.upper * (1.0 - kStep);
      const double outside = interval.upper * (1.0 + kStep);
      const bool someAccepts = std::any_of(window.begin(), window.end(), [&](double b) {
        return referenceAccepts(n, e * inside, b, model.cl);
      });
      EXPECT_TRUE(someAccepts) << "n " << n << " just below " << interval.upper;
      for (const double b : window) {
        EXPECT_FALSE(referenceAccepts(n, e * outside, b, model.cl))
            << "n " << n << " just above " << interval.upper << " at b' " << b;
      }
    }
  }
}

// UL(n; b) never falls as n rises, with convention A and without: in s the
// plain limit rises with n, and the largest over one window of such limits
// does too. A limit from a lost stretch or a walk stopped early fails here.
TEST(ConstructionProperties, KnownUpperLimitsNeverFallAsTheCountRises) {
  Draw draw(kSeed + 2);
  for (int index = 0; index < 40; ++index) {
    const bool conventionA = index % 2 == 0;
    const CountCase model = drawKnown(draw, index, conventionA);
    SCOPED_TRACE(model.describe());
    const double spread = 3.0 * std::sqrt(model.background + 1.0);
    const int from = std::max(0, static_cast<int>(model.background - spread));
    std::vector<int> counts;
    for (int n = from; n <= static_cast<int>(model.background + spread) + 2; ++n) counts.push_back(n);
    const IntervalGrid grid = computeIntervals(
        {counts, {model.background}, {model.cl}, model.conventions, model.uncertainties});
    const std::vector<CountInterval>& intervals = grid.intervals[0][0];
    for (std::size_t k = 1; k < intervals.size(); ++k) {
      if (intervals[k - 1].empty() || intervals[k].empty()) continue;
      EXPECT_LE(intervals[k - 1].upper, intervals[k].upper) << "n " << intervals[k].n;
    }
  }
}

// The coverage of the intervals (convention A on or off) at every true mu
// is at least the level: its exact minimum over a random range, its value
// and one-sided limits at random mu, and an own sum of P(n | e mu + b) in
// long double over the counts whose interval holds mu, which must also
// equal the coverage's. An interval that ends too early, or a coverage
// that drops a count, fails here.
TEST(ConstructionProperties, KnownCoverageIsNeverBelowTheLevel) {
  Draw draw(kSeed + 3);
  for (int index = 0; index < 40; ++index) {
    CountCase model = drawKnown(draw, index, draw.chance(0.5));
    // Every count up to the tail at muTo is an interval to compute: the
    // larger backgrounds only for some.
    if (index % 6 != 0) model.background = std::min(model.background, draw.uniform(0.0, 40.0));
    const double e = model.uncertainties.efficiency;
    const double muTo = draw.uniform(0.5, 3.0 * std::sqrt(model.background + 1.0) + 5.0) / e;
    SCOPED_TRACE(model.describe() + ", mu to " + std::to_string(muTo));
    const Coverage coverage =
        computeCoverage(model.background, model.cl, muTo, model.conventions, runInOrder,
                        model.uncertainties);
    const double from = draw.uniform(0.0, muTo);
    const CoverageMinimum lowest = coverage.minimum(from, muTo);
    EXPECT_GE(lowest.coverage, model.cl - 1e-12) << "lowest at " << lowest.mu;
    for (int k = 0; k < 20; ++k) {
      const double mu = draw.uniform(0.0, muTo);
      EXPECT_GE(coverage.at(mu), model.cl - 1e-12) << "mu " << mu;
      EXPECT_GE(coverage.justAbove(mu), model.cl - 1e-12) << "mu " << mu;
      EXPECT_GE(coverage.justBelow(mu), model.cl - 1e-12) << "mu " << mu;
      long double own = 0.0L;
      for (const CountInterval& interval : coverage.intervals()) {
        if (interval.lower <= mu && mu <= interval.upper) {
          own += std::exp(logPoisson(interval.n, static_cast<long double>(e) * mu + model.background));
        }
      }
      EXPECT_GE(own, model.cl - 1e-12L) << "mu " << mu;
      EXPECT_NEAR(static_cast<double>(own), coverage.at(mu), 1e-12) << "mu " << mu;
    }
  }
}

// With uncertainties: the stretches are ordered, and the regions of the
// belt (each ranked at its own mu, apart from the walk that finds the
// stretches) hold n just inside each end and in the middle of each
// stretch, and not just outside each end, 1e-6 relative away: far above
// the 1e-12 of the ends and the 1e-10 of the averaged likelihood. A walk
// that loses a stretch or solves an end on the wrong side of a swap or a
// level crossing fails here.
// Each ordering is a test of its own, so that each stays well within the
// tests' time limit under the sanitizers.
void expectStretchesAgreeWithTheRegions(Ordering ordering, std::uint64_t seed, int models) {
  constexpr double kNear = 1e-6;
  Draw draw(seed);
  for (int index = 0; index < models; ++index) {
    const CountCase model = drawUncertain(draw, index, ordering);
    SCOPED_TRACE(model.describe());
    const std::vector<int> counts = drawCounts(draw, model.background, 3);
    const IntervalGrid grid = computeIntervals(
        {counts, {model.background}, {model.cl}, model.conventions, model.uncertainties});
    for (const CountInterval& interval : grid.intervals[0][0]) {
      expectOrderedStretches(interval);
      if (interval.empty()) continue;
      const int n = interval.n;
      const auto& stretches = interval.stretches;
      std::vector<double> inside;
      std::vector<double> outside;
      for (std::size_t i = 0; i < stretches.size(); ++i) {
        const MuStretch& stretch = stretches[i];
        const double previousEnd = i > 0 ? stretches[i - 1].to : -1.0;
        const double nextStart = i + 1 < stretches.size() ? stretches[i + 1].from
                                                          : std::numeric_limits<double>::infinity();
        inside.push_back(0.5 * (stretch.from + stretch.to));
        if (stretch.from > 0.0) {
          if (stretch.from * (1.0 + kNear) < stretch.to) inside.push_back(stretch.from * (1.0 + kNear));
          if (stretch.from * (1.0 - kNear) > previousEnd) outside.push_back(stretch.from * (1.0 - kNear));
        }
        const double beyond = stretch.to > 0.0 ? stretch.to * (1.0 + kNear) : kNear;
        if (stretch.to * (1.0 - kNear) > stretch.from) inside.push_back(stretch.to * (1.0 - kNear));
        if (beyond < nextStart) outside.push_back(beyond);
      }
      const auto holds = [&](const BeltRegion& region) {
        return region.counts.contains(n) &&
               std::find(region.missing.begin(), region.missing.end(), n) == region.missing.end();
      };
      const Belt atInside = computeBelt(model.background, model.cl, inside, model.uncertainties);
      for (const BeltRegion& region : atInside.regions) {
        EXPECT_TRUE(holds(region)) << "n " << n << " inside a stretch at mu " << region.mu;
      }
      const Belt atOutside = computeBelt(model.background, model.cl, outside, model.uncertainties);
      for (const BeltRegion& region : atOutside.regions) {
        EXPECT_FALSE(holds(region)) << "n " << n << " outside its stretches at mu " << region.mu;
      }
    }
  }
}

TEST(ConstructionProperties, UncertainStretchesAgreeWithTheRegionsUnderHillsOrdering) {
  expectStretchesAgreeWithTheRegions(Ordering::Hill, kSeed + 4, 20);
}

TEST(ConstructionProperties, UncertainStretchesAgreeWithTheRegionsUnderConradsOrdering) {
  expectStretchesAgreeWithTheRegions(Ordering::Conrad, kSeed + 8, 5);
}

// A random Gaussian measurement: sigma, a range [low, high] or [low, inf).
struct GaussianCase {
  std::uint64_t seed;
  int index;
  GaussianMeasurement measurement;
  double cl;
  std::string describe() const {
    std::ostringstream text;
    text.precision(17);
    text << "seed " << seed << ", model " << index << ": sigma " << measurement.sigma
         << ", range " << measurement.low << ":" << measurement.high << ", cl " << cl;
    return text.str();
  }
};

GaussianCase drawGaussian(Draw& draw, int index) {
  GaussianCase model{draw.seed(), index, {}, draw.uniform(0.5, 0.999)};
  model.measurement.sigma = draw.logUniform(0.05, 20.0);
  model.measurement.low = draw.uniform(-10.0, 10.0);
  if (draw.chance(0.5)) {
    model.measurement.high =
        model.measurement.low + model.measurement.sigma * draw.logUniform(0.2, 20.0);
  }
  return model;
}

// The independent reference of the Gaussian measurement: x is accepted by
// mu when the x' of larger R, those of D(x') < D(x) with D = -2 log R =
// ((x - mu)^2 - (x - mu_best)^2) / sigma^2, hold less than cl. D falls to 0
// at mu and rises beyond it, straight beyond the range's ends, so those x'
// are the interval between x and the x' of equal D across mu.
bool referenceHolds(const GaussianMeasurement& g, double x, double mu, double cl) {
  const long double sigma = g.sigma;
  const long double low = g.low;
  const long double high = g.high;
  const long double m = mu;
  const long double best = std::clamp(static_cast<long double>(x), low, high);
  const long double d = ((x - m) * (x - m) - (x - best) * (x - best)) / (sigma * sigma);
  long double other;
  const long double across = std::sqrt(d) * sigma;
  if (x <= mu) {
    if (m + across <= high) {
      other = m + across;
    } else {
      other = high == m ? std::numeric_limits<long double>::infinity()
                        : (d * sigma * sigma / (high - m) + m + high) / 2.0L;
    }
  } else {
    if (m - across >= low) {
      other = m - across;
    } else {
      other = low == m ? -std::numeric_limits<long double>::infinity()
                       : (m + low - d * sigma * sigma / (m - low)) / 2.0L;
    }
  }
  const long double from = std::min<long double>(x, other);
  const long double to = std::max<long double>(x, other);
  const auto upperTail = [&](long double t) {
    return 0.5L * std::erfc((t - m) / (sigma * std::sqrt(2.0L)));
  };
  // P(from < X < to), from the upper tails.
  return upperTail(from) - upperTail(to) < cl;
}

// The interval of x lies in the range, below its upper end no lower than
// its lower; inside each end that is not the range's x is held and just
// outside it is not, by the reference.
TEST(ConstructionProperties, GaussianEndsAreWhereTheRegionChanges) {
  Draw draw(kSeed + 5);
  for (int index = 0; index < 200; ++index) {
    const GaussianCase model = drawGaussian(draw, index);
    const GaussianMeasurement& g = model.measurement;
    const double span = std::isinf(g.high) ? 6.0 * g.sigma : g.high - g.low + 6.0 * g.sigma;
    const double x = draw.uniform(g.low - 4.0 * g.sigma, g.low + span);
    SCOPED_TRACE(model.describe() + ", x " + std::to_string(x));
    const GaussianInterval interval = computeGaussianInterval(g, x, model.cl);
    ASSERT_FALSE(interval.empty());
    EXPECT_LE(g.low, interval.lower);
    EXPECT_LE(interval.lower, interval.upper);
    EXPECT_LE(interval.upper, g.high);
    const double step = kStep * (g.sigma + std::abs(interval.lower) + std::abs(interval.upper));
    if (interval.lower > g.low) {
      if (interval.lower + step < interval.upper) {
        EXPECT_TRUE(referenceHolds(g, x, interval.lower + step, model.cl)) << "just above the lower";
      }
      if (interval.lower - step > g.low) {
        EXPECT_FALSE(referenceHolds(g, x, interval.lower - step, model.cl)) << "just below the lower";
      }
    }
    if (interval.upper < g.high) {
      if (interval.upper - step > interval.lower) {
        EXPECT_TRUE(referenceHolds(g, x, interval.upper - step, model.cl)) << "just below the upper";
      }
      if (interval.upper + step < g.high) {
        EXPECT_FALSE(referenceHolds(g, x, interval.upper + step, model.cl)) << "just above the upper";
      }
    }
    // The coverage, computed from the intervals' ends, is the level.
    const double mu = std::isinf(g.high) ? g.low + draw.uniform(0.0, span) : draw.uniform(g.low, g.high);
    const GaussianCoverage coverage = computeGaussianCoverage(g, model.cl, {mu});
    EXPECT_NEAR(coverage.values[0], model.cl, 1e-9) << "mu " << mu;
  }
}

// A runner that records each pass it is given and the progress each unit
// reports: a walk in mu reports once per sample.
class CountingRunner {
 public:
  PassRunner runner() {
    return [this](const WorkPass& pass, const UnitOfWork& unit) {
      passes.push_back(pass);
      reports.assign(pass.units, 0);
      for (std::size_t i = 0; i < pass.units; ++i) {
        const UnitProgressListener listener([this, i](double fraction) {
          ++reports[i];
          EXPECT_GE(fraction, 0.0);
          EXPECT_LE(fraction, 1.0);
        });
        unit(i);
      }
    };
  }
  std::vector<WorkPass> passes;
  std::vector<std::size_t> reports;  // of the last pass, per unit
};

// Each computation states its units of work: intervals one pass of one unit
// per count, background and level; the coverage the intervals of the
// counts up to where P(n > N | e muTo + b) falls below 1e-12; the Gaussian
// one unit per x and level, or per mu. A computation that does more (or
// less) than it states, or a coverage whose counts run far into the tail,
// fails here.
TEST(ConstructionProperties, EachCallRunsTheUnitsItStates) {
  Draw draw(kSeed + 6);
  for (int index = 0; index < 20; ++index) {
    const CountCase model = drawKnown(draw, index, index % 2 == 0);
    SCOPED_TRACE(model.describe());
    const std::vector<int> counts = drawCounts(draw, model.background, 3);
    const std::vector<double> levels{model.cl, draw.uniform(0.5, 0.999)};
    CountingRunner counting;
    computeIntervals({counts, {model.background, 0.5 * model.background}, levels, model.conventions,
                      model.uncertainties},
                     counting.runner());
    ASSERT_EQ(counting.passes.size(), 1U);
    EXPECT_EQ(counting.passes[0].units, 2 * levels.size() * counts.size());
    EXPECT_EQ(counting.passes[0].fromPercent, 0U);
    EXPECT_EQ(counting.passes[0].toPercent, 100U);

    const double e = model.uncertainties.efficiency;
    const double muTo = draw.uniform(0.0, 10.0) / e;
    CountingRunner forCoverage;
    const Coverage coverage = computeCoverage(std::min(model.background, 50.0), model.cl, muTo,
                                              model.conventions, forCoverage.runner(),
                                              model.uncertainties);
    ASSERT_EQ(forCoverage.passes.size(), 1U);
    const std::size_t units = forCoverage.passes[0].units;
    ASSERT_EQ(units, coverage.intervals().size());
    const long double mean = static_cast<long double>(e) * muTo + coverage.background();
    auto tailAbove = [&](std::size_t last) {
      long double held = 0.0L;
      for (std::size_t m = 0; m <= last; ++m) held += std::exp(logPoisson(static_cast<int>(m), mean));
      return 1.0L - held;
    };
    EXPECT_LT(tailAbove(units - 1), 1e-12L * (1.0L + 1e-6L)) << "mean " << static_cast<double>(mean);
    if (units >= 3) {
      EXPECT_GE(tailAbove(units - 3), 1e-12L) << "mean " << static_cast<double>(mean);
    }
  }
  for (int index = 0; index < 20; ++index) {
    const GaussianCase model = drawGaussian(draw, index);
    SCOPED_TRACE(model.describe());
    const std::vector<double> xs{draw.uniform(-5.0, 5.0), draw.uniform(-5.0, 5.0),
                                 draw.uniform(-5.0, 5.0)};
    CountingRunner counting;
    computeGaussianIntervals({xs, {model.cl, 0.9}, model.measurement}, counting.runner());
    ASSERT_EQ(counting.passes.size(), 1U);
    EXPECT_EQ(counting.passes[0].units, 6U);
    const double high = std::isinf(model.measurement.high) ? model.measurement.low + 5.0
                                                           : model.measurement.high;
    CountingRunner forCoverage;
    computeGaussianCoverage(model.measurement, model.cl,
                            {model.measurement.low, 0.5 * (model.measurement.low + high), high},
                            forCoverage.runner());
    ASSERT_EQ(forCoverage.passes.size(), 1U);
    EXPECT_EQ(forCoverage.passes[0].units, 3U);
  }
}

// With uncertainties the walk in mu samples it in steps of half a standard
// deviation of the count, sqrt(e mu + b + 1) / (2 e), so that reaching mu
// takes 4 (sqrt(e mu + b + 1) - sqrt(b + 1)) samples; it stops where P(0..n)
// is at most a tenth of 1 - cl, within four of those standard deviations
// beyond the upper limit (under 4 samples seen). A walk that runs on
// beyond the limit, or steps finer than it states, fails here.
TEST(ConstructionProperties, UncertainWalksEndSoonAfterTheLimit) {
  Draw draw(kSeed + 7);
  for (int index = 0; index < 16; ++index) {
    const CountCase model = drawUncertain(draw, index, index % 2 == 0 ? Ordering::Hill : Ordering::Conrad);
    SCOPED_TRACE(model.describe());
    const double e = model.uncertainties.efficiency;
    const double b = model.background;
    for (const int n : drawCounts(draw, b, 3)) {
      CountingRunner counting;
      const CountInterval interval =
          computeInterval(n, b, model.cl, model.conventions, counting.runner(), model.uncertainties);
      ASSERT_EQ(counting.passes.size(), 1U);
      ASSERT_EQ(counting.reports.size(), 1U);
      const std::size_t samples = counting.reports[0];
      if (interval.empty()) continue;
      const double toLimit = 4.0 * (std::sqrt(e * interval.upper + b + 1.0) - std::sqrt(b + 1.0));
      EXPECT_GE(static_cast<double>(samples), toLimit) << "n " << n;
      EXPECT_LE(static_cast<double>(samples), toLimit + 8.0) << "n " << n;
    }
  }
}

}  // namespace
}  // namespace fctable
