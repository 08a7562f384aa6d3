// Average upper limits with systematic uncertainties.
#pragma once

#include "sensitivities.h"

namespace fctable {

// Convention B as the known-background averages apply it.
double roundToHundredths(double value);

// computeSensitivities for a request with an uncertainty: one unit of work
// per background, level and count whose weight matters, then the sums.
SensitivityGrid uncertainSensitivities(const SensitivityRequest& request, const PassRunner& run);

}  // namespace fctable
