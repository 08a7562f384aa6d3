// The check of the efficiency and widths a user gives.
#include "fcsens/uncertainties.h"

#include <cmath>
#include <stdexcept>

namespace fctable {

// Written as a negated test so that a NaN efficiency is rejected along with zero, negatives and
// infinities, since every comparison with NaN is false.
void checkUncertainties(const Uncertainties& uncertainties) {
  if (!(uncertainties.efficiency > 0.0 && std::isfinite(uncertainties.efficiency))) {
    throw std::invalid_argument("the efficiency must be a positive number");
  }
  for (const double width : {uncertainties.efficiencyWidth, uncertainties.backgroundWidth}) {
    // The negated form also rejects NaN widths.
    if (!(width >= 0.0 && width <= 1.0)) {
      throw std::invalid_argument("a relative uncertainty must be between 0 and 1 (0% and 100%)");
    }
  }
  // Only both widths zero is refused; a log-normal with just one width zero passes.
  if (uncertainties.shape == UncertaintyShape::LogNormal && uncertainties.known()) {
    throw std::invalid_argument("a log-normal uncertainty needs a width above 0");
  }
}

}  // namespace fctable
