// The Gaussian (truncated at zero) and log-normal densities of a nuisance
// parameter.
#include "nuisance_density.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace fctable {
namespace {

// Beyond 10 standard deviations a normal density holds less than 1e-23.
constexpr double kRangeWidths = 10.0;

}  // namespace

double NuisanceDensity::value(double x) const { return logScale ? std::exp(x) : x; }

double NuisanceDensity::density(double x) const {
  const double z = (x - centre) / width;
  return scale * std::exp(-0.5 * z * z);
}

NuisanceDensity nuisanceDensity(double nominal, double relativeWidth, UncertaintyShape shape) {
  const double rootTwoPi = std::sqrt(2.0 * std::numbers::pi);
  if (shape == UncertaintyShape::LogNormal) {
    // Mean m and standard deviation w m: log v is normal with variance
    // log(1 + w^2) and mean log m - variance / 2.
    const double width = std::sqrt(std::log1p(relativeWidth * relativeWidth));
    const double centre = std::log(nominal) - 0.5 * width * width;
    return {true,
            centre,
            width,
            1.0 / (width * rootTwoPi),
            centre - kRangeWidths * width,
            centre + kRangeWidths * width,
            nominal};
  }
  const double width = relativeWidth * nominal;
  // The truncation keeps Phi(m / sigma) of the normal; the mean moves up by
  // sigma phi(alpha) / Phi(alpha), alpha = m / sigma.
  const double alpha = nominal / width;
  const double kept = 0.5 * std::erfc(-alpha / std::numbers::sqrt2);
  const double phi = std::exp(-0.5 * alpha * alpha) / rootTwoPi;
  return {false,
          nominal,
          width,
          1.0 / (width * rootTwoPi * kept),
          std::max(0.0, nominal - kRangeWidths * width),
          nominal + kRangeWidths * width,
          nominal + width * phi / kept};
}

}  // namespace fctable
