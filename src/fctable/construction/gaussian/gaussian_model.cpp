// The acceptance regions and confidence limits of a Gaussian measurement
// with a physical range, solved for.
//
// In units of sigma, with mu_best(t) = t clamped to [0, width], the
// ordering ratio of t at m is R = exp(-D / 2) with
//   D(t) = (t - m)^2 - (t - mu_best(t))^2
//        = (m - t)^2                      0 <= t <= width
//        = m (m - 2 t)                    t < 0
//        = (width - m) (2 t - m - width)  t > width,
// which is 0 at t = m and grows on either side: the region {D <= s^2} is
// one stretch around m. Within the range it reaches s on either side;
// below it D is a line, which reaches s^2 at m - (m + s^2 / m) / 2, and
// above it likewise. The probability outside the region falls as s grows,
// and s is solved for where it is 1 - cl. A region within the range is the
// central one.
#include "gaussian_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "bracketed_root.h"
#include "standard_normal.h"

namespace fctable {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The half-width of the central region of probability cl, in sigma.
double centralReach(double cl) { return normalUpperQuantile(0.5 * (1.0 - cl)); }

// How far the region of D <= s^2 reaches on a side with `room` up to the
// range's end: s within it, then along the straight part of D; no end at
// all with no room (every x beyond the end ties at R = 1).
double reachOnSide(double s, double room) {
  if (room == 0.0) return kInfinity;
  return s <= room ? s : 0.5 * (room + s * s / room);
}

}  // namespace

GaussianModel::GaussianModel(const GaussianMeasurement& measurement)
    : measurement_(measurement) {
  checkGaussianMeasurement(measurement);
  width_ = (measurement.high - measurement.low) / measurement.sigma;
}

GaussianModel::Reach GaussianModel::reach(double m, double cl) const {
  const double room = width_ - m;
  if (cl <= 0.5 && (m == 0.0 || room == 0.0)) {
    // At an end of the range every x beyond it ties at R = 1, and they alone
    // hold half the probability: the region is those x at 50%, and below
    // it the limit of the regions of the mu just inside, the x between the
    // end and the quantile of 0.5 - cl.
    const double quantile = cl == 0.5 ? kInfinity : normalUpperQuantile(0.5 - cl);
    return m == 0.0 ? Reach{quantile, 0.0} : Reach{0.0, quantile};
  }
  const double central = centralReach(cl);
  if (m >= central && room >= central) return {central, central};
  // The tails beyond the region hold 1 - cl: at s = 0 they hold more (all
  // of it, or half with the ties beyond an end above 50%), and at the
  // central reach less, each side reaching at least s.
  const auto beyond = [&](double s) {
    return normalUpperTail(reachOnSide(s, m)) + normalUpperTail(reachOnSide(s, room)) -
           (1.0 - cl);
  };
  const double s = narrowSignChange(beyond, central, 0.0).negative;
  return {reachOnSide(s, m), reachOnSide(s, room)};
}

GaussianRegion GaussianModel::region(double mu, double cl) const {
  const double m = standardMu(mu);
  const Reach r = reach(m, cl);
  const double sigma = measurement_.sigma;
  const double low = measurement_.low;
  GaussianRegion region{mu, low + sigma * (m - r.below), low + sigma * (m + r.above), 0.0};
  region.probability = probability(region.x1, region.x2, mu);
  return region;
}

// The least m whose region holds t: the regions' ends rise with m, so it
// is where the upper end crosses t, or the range's low end. None below the
// region of m = 0 or above that of m = width (each only below 50%).
double GaussianModel::lowerLimitIn(double t, double cl) const {
  const Reach atLow = reach(0.0, cl);
  if (t < -atLow.below) return kNone;
  if (t <= atLow.above) return 0.0;
  const auto top = [&](double m) { return m + reach(m, cl).above - t; };
  // The region of m holds m: the crossing lies below t, or at the range's
  // end when t is beyond it.
  const double highest = std::min(t, width_);
  if (top(highest) < 0.0) return kNone;
  return narrowSignChange(top, 0.0, highest).nonNegative;
}

// The largest m whose region holds t: where the lower end crosses t, or the
// range's high end.
double GaussianModel::upperLimitIn(double t, double cl) const {
  const auto bottom = [&](double m) { return t - (m - reach(m, cl).below); };
  if (bottom(0.0) < 0.0) return kNone;
  if (std::isfinite(width_)) {
    const Reach atHigh = reach(width_, cl);
    if (t > width_ + atHigh.above) return kNone;
    if (t >= width_ - atHigh.below) return width_;
  }
  // Past the central reach above max(t, 0) the region's lower end is above
  // t: there it reaches down by its s, which is at most the central reach.
  const double lowest = std::max(t, 0.0);
  const double highest = std::min(width_, lowest + centralReach(cl) + 1.0);
  return narrowSignChange(bottom, highest, lowest).nonNegative;
}

double GaussianModel::lowerLimit(double x, double cl) const {
  return userMu(lowerLimitIn(standardX(x), cl));
}

double GaussianModel::upperLimit(double x, double cl) const {
  return userMu(upperLimitIn(standardX(x), cl));
}

GaussianInterval GaussianModel::interval(double x, double cl) const {
  const double t = standardX(x);
  return {x, userMu(lowerLimitIn(t, cl)), userMu(upperLimitIn(t, cl))};
}

double GaussianModel::lastXAtLow(double cl) const {
  return measurement_.low + measurement_.sigma * reach(0.0, cl).above;
}

double GaussianModel::firstXAtHigh(double cl) const {
  if (!std::isfinite(width_)) return kInfinity;
  return measurement_.low + measurement_.sigma * (width_ - reach(width_, cl).below);
}

double GaussianModel::probability(double from, double to, double mu) const {
  const double sigma = measurement_.sigma;
  return 1.0 - normalUpperTail((mu - from) / sigma) - normalUpperTail((to - mu) / sigma);
}

double GaussianModel::standardX(double x) const {
  const double t = (x - measurement_.low) / measurement_.sigma;
  if (!std::isfinite(t)) {
    throw std::invalid_argument("a measured x must be a finite number of sigma from the range");
  }
  return t;
}

double GaussianModel::standardMu(double mu) const {
  if (!(mu >= measurement_.low && mu <= measurement_.high && std::isfinite(mu))) {
    throw std::invalid_argument("a mean mu must lie within the physical range");
  }
  // The range's ends exactly, where the ties beyond them begin.
  if (mu == measurement_.high) return width_;
  return std::min((mu - measurement_.low) / measurement_.sigma, width_);
}

double GaussianModel::userMu(double m) const {
  if (std::isnan(m)) return kNone;
  if (m == width_) return measurement_.high;
  return measurement_.low + measurement_.sigma * m;
}

}  // namespace fctable
