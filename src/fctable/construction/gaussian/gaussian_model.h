// The Gaussian measurement's construction: the acceptance region of a mu,
// the confidence limits of an x and the probability of a stretch of x. It
// is worked in units of sigma from the range's low end (t = (x - low) /
// sigma, m = (mu - low) / sigma, m in [0, width]), so that sigma scales
// every result exactly, and given back in the user's units.
#pragma once

#include "fcsens/gaussian.h"

namespace fctable {

class GaussianModel {
 public:
  // Throws std::invalid_argument for a measurement that
  // checkGaussianMeasurement refuses.
  explicit GaussianModel(const GaussianMeasurement& measurement);

  const GaussianMeasurement& measurement() const { return measurement_; }

  // Each throws std::invalid_argument for an x that is not a finite number
  // of sigma from low, or a mu outside the range: the values the members
  // below refuse.
  void checkX(double x) const { standardX(x); }
  void checkMu(double mu) const { standardMu(mu); }

  // The acceptance region of mu.
  GaussianRegion region(double mu, double cl) const;

  // The confidence limits of x: the least and the largest mu whose region
  // holds x, NaN when none does.
  double lowerLimit(double x, double cl) const;
  double upperLimit(double x, double cl) const;
  GaussianInterval interval(double x, double cl) const;
  // The largest x whose lower limit is the range's low end, and the least
  // whose upper limit is its high end (+inf for an open range): beyond
  // them the limits are flat, between them they rise smoothly.
  double lastXAtLow(double cl) const;
  double firstXAtHigh(double cl) const;

  // P(from <= x <= to | mu); the ends may be infinite.
  double probability(double from, double to, double mu) const;

 private:
  // How far the region of m reaches below and above m, in sigma.
  struct Reach {
    double below;
    double above;
  };
  Reach reach(double m, double cl) const;
  double lowerLimitIn(double t, double cl) const;
  double upperLimitIn(double t, double cl) const;

  double standardX(double x) const;
  double standardMu(double mu) const;
  double userMu(double m) const;

  GaussianMeasurement measurement_;
  double width_;  // (high - low) / sigma, infinite for an open range
};

}  // namespace fctable
