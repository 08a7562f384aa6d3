// The construction's one root finder: where a function changes sign
// between two points.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace fctable {

// The ends of a narrowed bracket: f < 0 at `negative`, f >= 0 at
// `nonNegative`.
struct SignChange {
  double negative;
  double nonNegative;
};

// No derivative is known: regula falsi alone.
struct NoSlope {};

// Narrows the bracket [negative, nonNegative] (either order, f < 0 at the
// first and f >= 0 at the second, or the other way round) until its ends are within `relative` of
// each other (at least 8 ulps; adjacent doubles at the most). Regula falsi
// with the Illinois weighting, so that neither end can stall; given f's
// derivative `slope`, Newton's method while it stays inside the bracket and
// at least halves the step, a Newton step that lands on the root being
// pushed a little past it so that the far end closes in too. A bracket
// whose ends have the same sign is returned as it is.
template <class F, class Slope = NoSlope>
SignChange narrowSignChange(F&& f, double negative, double nonNegative, double relative = 0.0,
                            Slope&& slope = {}) {
  constexpr int kMaxSteps = 200;
  const double share = std::max(8.0 * std::numeric_limits<double>::epsilon(), relative);
  double negativeValue = f(negative);
  double nonNegativeValue = f(nonNegative);
  if (!(negativeValue < 0.0) && nonNegativeValue < 0.0) {
    std::swap(negative, nonNegative);
    std::swap(negativeValue, nonNegativeValue);
  }
  if (!(negativeValue < 0.0) || nonNegativeValue < 0.0) return {negative, nonNegative};
  auto secant = [&] {
    return (negative * nonNegativeValue - nonNegative * negativeValue) /
           (nonNegativeValue - negativeValue);
  };
  double x = secant();
  double lastShift = std::abs(nonNegative - negative);
  int lastSide = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    if (!((x - negative) * (x - nonNegative) < 0.0)) x = 0.5 * (negative + nonNegative);
    const double value = f(x);
    const int side = value < 0.0 ? -1 : 1;
    if (side < 0) {
      negative = x;
      negativeValue = value;
      if (lastSide < 0) nonNegativeValue *= 0.5;
    } else {
      nonNegative = x;
      nonNegativeValue = value;
      if (lastSide > 0) negativeValue *= 0.5;
    }
    lastSide = side;
    const double resolution = share * std::abs(x);
    if (std::abs(nonNegative - negative) <= resolution ||
        std::nextafter(negative, nonNegative) == nonNegative) {
      break;
    }
    double next = secant();
    if constexpr (!std::is_same_v<std::remove_cvref_t<Slope>, NoSlope>) {
      const double derivative = slope(x);
      next = derivative != 0.0 ? x - value / derivative : x;
      const double shift = std::abs(next - x);
      if (shift < 0.5 * resolution) {
        next = x + std::copysign(resolution, side < 0 ? nonNegative - negative : negative - nonNegative);
      }
      if (!((next - negative) * (next - nonNegative) < 0.0) || shift > 0.5 * lastShift) {
        next = secant();
      }
    }
    lastShift = std::abs(next - x);
    x = next;
  }
  return {negative, nonNegative};
}

}  // namespace fctable
