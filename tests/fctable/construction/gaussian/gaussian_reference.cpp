// The slow reference for the Gaussian measurement.
#include "gaussian_reference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fctable::testing {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kHalvings = 52;
// An end of a region farther out than this, in sigma, is infinite.
constexpr double kFarOut = 1e4;

// The last x from mu in `direction` with a distance at most c: the distance
// rises away from mu on either side.
double regionEnd(const GaussianMeasurement& measurement, double mu, double c, double direction) {
  const double far = mu + direction * kFarOut * measurement.sigma;
  if (orderingDistance(measurement, mu, far) <= c) return direction * kInfinity;
  double inside = mu;
  double outside = far;
  for (int i = 0; i < kHalvings; ++i) {
    const double middle = 0.5 * (inside + outside);
    (orderingDistance(measurement, mu, middle) <= c ? inside : outside) = middle;
  }
  return inside;
}

bool holds(const GaussianMeasurement& measurement, double mu, double cl, double x) {
  const ReferenceRegion region = referenceRegion(measurement, mu, cl);
  return region.x1 <= x && x <= region.x2;
}

}  // namespace

double orderingDistance(const GaussianMeasurement& measurement, double mu, double x) {
  // (x - mu)^2 - (x - best)^2, factored so that it keeps its digits far
  // from mu.
  const double best = std::clamp(x, measurement.low, measurement.high);
  return (best - mu) * (2.0 * x - mu - best) / (measurement.sigma * measurement.sigma);
}

double referenceProbability(const GaussianMeasurement& measurement, double mu, double from,
                            double to) {
  const double scale = measurement.sigma * std::sqrt(2.0);
  return 0.5 * std::erfc((mu - to) / scale) - 0.5 * std::erfc((mu - from) / scale);
}

ReferenceRegion referenceRegion(const GaussianMeasurement& measurement, double mu, double cl) {
  // One end by bisection, on the side with more room in the range (so
  // never one where every x beyond ties at R = 1, and the nearer end); the
  // other end where the distance is the same.
  const double side = mu - measurement.low <= measurement.high - mu ? 1.0 : -1.0;
  auto regionTo = [&](double end) {
    const double other = regionEnd(measurement, mu, orderingDistance(measurement, mu, end), -side);
    return side > 0.0 ? ReferenceRegion{other, end} : ReferenceRegion{end, other};
  };
  auto probabilityTo = [&](double end) {
    const ReferenceRegion region = regionTo(end);
    return referenceProbability(measurement, mu, region.x1, region.x2);
  };
  double inside = mu;
  double outside = mu + side * kFarOut * measurement.sigma;
  if (probabilityTo(inside) >= cl) return regionTo(inside);
  for (int i = 0; i < kHalvings; ++i) {
    const double middle = 0.5 * (inside + outside);
    (probabilityTo(middle) < cl ? inside : outside) = middle;
  }
  return regionTo(outside);
}

std::vector<ReferenceStretch> referenceAccepted(const GaussianMeasurement& measurement, double x,
                                                double cl, double step) {
  const double top =
      std::isfinite(measurement.high)
          ? measurement.high
          : std::max(measurement.low, x) + 8.0 * measurement.sigma;
  const int points = static_cast<int>(std::ceil((top - measurement.low) / (step * measurement.sigma)));
  auto muAt = [&](int k) {
    return k == points ? top : measurement.low + (top - measurement.low) * k / points;
  };
  // The boundary between an accepted and a refused mu, by bisection.
  auto edge = [&](double accepted, double refused) {
    for (int i = 0; i < kHalvings; ++i) {
      const double middle = 0.5 * (accepted + refused);
      (holds(measurement, middle, cl, x) ? accepted : refused) = middle;
    }
    return accepted;
  };
  std::vector<ReferenceStretch> stretches;
  bool inside = false;
  for (int k = 0; k <= points; ++k) {
    const bool now = holds(measurement, muAt(k), cl, x);
    if (now && !inside) stretches.push_back({k == 0 ? muAt(0) : edge(muAt(k), muAt(k - 1)), top});
    if (!now && inside) stretches.back().to = edge(muAt(k - 1), muAt(k));
    inside = now;
  }
  return stretches;
}

}  // namespace fctable::testing
