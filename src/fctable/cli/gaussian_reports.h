// The results of a Gaussian measurement as text (aligned columns), CSV or
// JSON, laid out as reports.h says: each names the model and says that
// conventions A and B do not apply.
#pragma once

#include <string>

#include "reports.h"
#include "fcsens/gaussian.h"

namespace fctable {

// A row per level and x: x, cl, lower, upper; under the text, the x whose
// confidence set is empty.
std::string gaussianIntervalReport(const GaussianIntervalGrid& grid, const ReportStyle& style);
// A row per mu: mu, x1, x2 and the region's probability (an infinite end is
// -inf or inf in text and CSV, null in JSON).
std::string gaussianBeltReport(const GaussianBelt& belt, const ReportStyle& style);
// A row per mu: mu and the coverage; then the lowest of them.
std::string gaussianCoverageReport(const GaussianCoverage& coverage, const ReportStyle& style);

}  // namespace fctable
