// Poisson probabilities of a row of counts, at one mean or averaged over a
// nuisance density.
#pragma once

#include <vector>

#include "nuisance_density.h"

namespace fctable {

// P(k | mean) for k = 0 .. count-1, each to a few ulps times log(mean)
// relative; 0 where it is below 1e-22, which no sum the construction
// compares could show.
std::vector<double> poissonRow(double mean, int count);

// For k = 0 .. count-1 the integral over the density's range of
// P(k | scale v(x)) density(x) dx, by adaptive 21-point Gauss-Kronrod
// quadrature of the whole row at once: a panel is halved until the
// Kronrod-Gauss differences of every count, summed over the panels, are
// within kRelativeTolerance of its value or kAbsoluteTolerance. Throws
// std::runtime_error if that takes more than kMaxPanels panels.
inline constexpr double kRelativeTolerance = 1e-10;
inline constexpr double kAbsoluteTolerance = 1e-17;
inline constexpr int kMaxPanels = 4096;
std::vector<double> averagedPoissonRow(const NuisanceDensity& density, double scale, int count);

}  // namespace fctable
