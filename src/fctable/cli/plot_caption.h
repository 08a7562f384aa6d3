// What a plot says of the model it was computed with: the uncertainties
// under its title, the name of its background, and a caption with the
// model and the conventions.
#pragma once

#include <string>

#include "fcsens/conventions.h"
#include "fcsens/uncertainties.h"

namespace fctable {

// "efficiency ± 20%, background ± 10% (1σ, Gaussian truncated at 0)", or
// "efficiency 0.8": the line under a plot's title; empty for a known
// background and efficiency 1.
std::string modelSubtitle(const Uncertainties& uncertainties);

// The x axis of a plot over b: "background b (events)", or "nominal
// background b (events)" when the background is uncertain.
std::string backgroundAxisLabel(const Uncertainties& uncertainties);

// "b", or "nominal b" when the background is uncertain.
std::string backgroundName(const Uncertainties& uncertainties);

// "Poisson count n of mean μ + b, b known; conventions: A on (b' grid step
// 0.002), B on"; with uncertainties the likelihood averaged over them and
// the ordering.
std::string plotCaption(const AppliedConventions& applied, const Uncertainties& uncertainties);

}  // namespace fctable
