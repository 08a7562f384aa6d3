// How every output of a Gaussian measurement names its model and the
// conventions (none apply).
#pragma once

#include <string>

#include "json_text.h"
#include "reports.h"
#include "fcsens/conventions.h"
#include "fcsens/gaussian.h"

namespace fctable {

// "model: Gaussian measurement, sigma 1, mu in [0, inf); conventions: none
// apply (A and B belong to the Poisson count)": one line, no newline.
std::string measurementLine(const GaussianMeasurement& measurement,
                            const AppliedConventions& applied);

// The same, short enough for a plot: "Gaussian, sigma 1, mu in [0, inf);
// conventions: none apply".
std::string measurementNote(const GaussianMeasurement& measurement,
                            const AppliedConventions& applied);

// The model as JSON: measurement "gaussian", sigma, mu_low and mu_high (null
// for none).
Json measurementJson(const GaussianMeasurement& measurement);

// The start of a report's JSON document: program, version, command,
// conventions (none) and the model.
Json measurementDocument(Command command, const ReportStyle& style,
                         const GaussianMeasurement& measurement,
                         const AppliedConventions& applied);

}  // namespace fctable
