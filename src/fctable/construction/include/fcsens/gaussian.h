// The unified approach for a Gaussian measurement: x is drawn from a normal
// density of mean mu and standard deviation sigma, and mu is known to lie in
// a physical range [low, high] (the paper's second case: its Table X is the
// range [0, inf)). Each mu's acceptance region is the interval [x1, x2] of
// equal ordering ratio R(x) = P(x | mu) / P(x | mu_best(x)), mu_best the
// value of the range nearest to x, holding probability cl; the confidence
// interval of x is the set of mu whose region holds it. Exact: every end is
// solved for, none is read from a grid.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "conventions.h"
#include "work_passes.h"

namespace fctable {

// The measurement's standard deviation and the physical range of mu: low
// finite, high above it or infinite.
struct GaussianMeasurement {
  double sigma = 1.0;
  double low = 0.0;
  double high = std::numeric_limits<double>::infinity();
  bool operator==(const GaussianMeasurement&) const = default;
};

// Throws std::invalid_argument unless sigma is positive and finite, low is
// finite and high lies above it (or is infinite), also in units of sigma.
void checkGaussianMeasurement(const GaussianMeasurement& measurement);

// The acceptance region [x1, x2] of one mu and its probability. At mu = low
// every x below low ties at R = 1, and the region reaches x1 = -inf (at
// levels of 50% and more); at mu = high x2 = +inf likewise. Below 50% those
// ties hold more than cl: the region of mu = low is [low - z sigma, low],
// P(Z > z) = 0.5 - cl, the limit of the regions of the mu just above low;
// likewise at high.
struct GaussianRegion {
  double mu;
  double x1;
  double x2;
  double probability;
};

struct GaussianBelt {
  GaussianMeasurement measurement;
  double cl;
  std::vector<GaussianRegion> regions;
  AppliedConventions applied;  // none: A and B belong to the Poisson count
  // Each region's probability is within this of the exact one, and rounded
  // to it.
  double probabilityAccuracy;
};

// The region of each mu (each within the range; std::invalid_argument
// otherwise) at one level.
GaussianBelt computeGaussianBelt(const GaussianMeasurement& measurement, double cl,
                                 const std::vector<double>& mus);

// The confidence interval [lower, upper] of one measured x: every mu of
// the range whose region holds x. The regions' ends rise with mu, so the
// set is one interval (a property test checks it against a scan of mu).
// Below 50% an x far under the range is held by no region: its set is
// empty, with NaN ends. An end that is not an end of the range is the last
// mu (to a few ulps) whose region holds x.
struct GaussianInterval {
  double x;
  double lower;
  double upper;
  bool empty() const { return std::isnan(lower); }
};

struct GaussianIntervalRequest {
  std::vector<double> xs;
  std::vector<double> levels;
  GaussianMeasurement measurement{};
};

// intervals[j][k] is the interval of xs[k] at levels[j].
struct GaussianIntervalGrid {
  GaussianMeasurement measurement;
  std::vector<double> xs;
  std::vector<double> levels;
  std::vector<std::vector<GaussianInterval>> intervals;
  AppliedConventions applied;  // none: A and B belong to the Poisson count
};

// One unit of work per x and level. Throws std::invalid_argument for a
// measurement, level or x refused above.
GaussianIntervalGrid computeGaussianIntervals(const GaussianIntervalRequest& request,
                                              const PassRunner& run = runInOrder);

// The interval of one x, as computeGaussianIntervals gives it.
GaussianInterval computeGaussianInterval(const GaussianMeasurement& measurement, double x,
                                         double cl);

// The coverage of the intervals at each true mu: P(xa <= x <= xb | mu),
// where [xa, xb] is the set of x whose interval holds mu, found from the
// intervals' ends, which rise with x: xa where the upper limit reaches mu,
// xb where the lower limit passes it (an end more than 40 sigma from mu,
// where the normal tail is 0 in doubles, counts as infinite). x is
// continuous, so the coverage is the level at every mu, to the precision of
// the ends; it is computed, not assumed.
struct GaussianCoverage {
  GaussianMeasurement measurement;
  double cl;
  std::vector<double> mus;
  std::vector<double> values;  // the coverage at each
  AppliedConventions applied;  // none: A and B belong to the Poisson count
  // Each value is within this of the exact coverage, and rounded to it.
  double probabilityAccuracy;
};

// One unit of work per mu, each within the range (std::invalid_argument
// otherwise).
GaussianCoverage computeGaussianCoverage(const GaussianMeasurement& measurement, double cl,
                                         const std::vector<double>& mus,
                                         const PassRunner& run = runInOrder);

}  // namespace fctable
