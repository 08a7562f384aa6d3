// The standard normal density, its upper tail and the tail's inverse.
#include "standard_normal.h"

#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <numbers>

namespace fctable {

double normalDensity(double z) {
  return std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi);
}

double normalUpperTail(double z) {
  if (std::isinf(z)) return z > 0.0 ? 0.0 : 1.0;
  return 0.5 * boost::math::erfc(z / std::numbers::sqrt2);
}

double normalUpperQuantile(double p) { return std::numbers::sqrt2 * boost::math::erfc_inv(2.0 * p); }

}  // namespace fctable
