// What a Gaussian measurement may be.
#include <cmath>
#include <stdexcept>

#include "fcsens/gaussian.h"

namespace fctable {

void checkGaussianMeasurement(const GaussianMeasurement& measurement) {
  const double sigma = measurement.sigma;
  // The negated test also refuses a NaN sigma, since every comparison with NaN is false.
  if (!(sigma > 0.0 && std::isfinite(sigma))) {
    throw std::invalid_argument("sigma must be a number above 0");
  }
  // An infinite high passes. The ratio test refuses a width that rounds to 0 in units of sigma.
  if (!std::isfinite(measurement.low) || !(measurement.high > measurement.low) ||
      !((measurement.high - measurement.low) / sigma > 0.0)) {
    throw std::invalid_argument(
        "the range of mu needs a finite low end and a high end above it (or none)");
  }
}

}  // namespace fctable
