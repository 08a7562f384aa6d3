// The plots of a Gaussian measurement's results, as SVG (see svg_chart.h
// for the layout and the mapping a test reads back). Each says under its
// legend which model made it.
#pragma once

#include <string>

#include "fcsens/gaussian.h"

namespace fctable {

// The lower and upper limits over x, one pair of curves per level, each
// interval drawn as a pale bar.
std::string gaussianIntervalPlot(const GaussianIntervalGrid& grid);

// The belt as the paper draws the Gaussian's: x across, mu up, the region
// [x1, x2] of each mu a pale segment between the two curves x1(mu) and
// x2(mu); an infinite end is drawn to the plot's edge.
std::string gaussianBeltPlot(const GaussianBelt& belt);

// The coverage at each mu given, the level dashed.
std::string gaussianCoveragePlot(const GaussianCoverage& coverage);

}  // namespace fctable
