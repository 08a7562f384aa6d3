// Poisson probabilities of a row of counts, at one mean or averaged over a
// nuisance density.
#pragma once

#include <vector>

#include "nuisance_density.h"
#include "row_convolution.h"

namespace fctable {

// P(k | mean) for k = 0 .. count-1, each to a few ulps times log(mean)
// relative; 0 where it is below 1e-22, which no sum the construction
// compares could show.
std::vector<double> poissonRow(double mean, int count);

// For k = 0 .. count-1 the integral over the density's range of
// P(k | scale v(x)) density(x) dx, by adaptive 61-point Gauss-Kronrod
// quadrature of the whole row at once, from two panels: a panel is halved
// until the Kronrod-Gauss differences of every count, summed over the
// panels, are within kRelativeTolerance of its value or kAbsoluteTolerance. Throws
// std::runtime_error if that takes more than kMaxPanels panels.
inline constexpr double kRelativeTolerance = 1e-10;
inline constexpr double kAbsoluteTolerance = 1e-17;
inline constexpr int kMaxPanels = 4096;
std::vector<double> averagedPoissonRow(const NuisanceDensity& density, double scale, int count);

// One count of the averaged likelihood and its first two derivatives in s:
// q(n | s) = E[g_n(e s)], with g_j(m) = sum_k P(k | m) B(j - k) the Poisson
// of signal mean m convolved with the background's row B, and e drawn from
// the efficiency's density (or e = knownEfficiency without one). Since
// d/ds P(k | e s) = e (P(k - 1 | e s) - P(k | e s)), the slope is
// E[e (g_{n-1} - g_n)] and the curvature E[e^2 (g_{n-2} - 2 g_{n-1} + g_n)].
// By adaptive Gauss-Kronrod quadrature of these alone (61 points over the
// density's 4 standard deviations each side, 21 over each tail): the value
// and the slope each to kRelativeTolerance of the value (of its positive
// parts for the slope) or kAbsoluteTolerance; the curvature as it comes
// out (it only steers the search for the largest value). Needs s > 0.
struct CountAverage {
  double value;
  double slope;
  double curvature;
};
CountAverage averagedCount(const NuisanceDensity* efficiency, double knownEfficiency, double s,
                           int n, const PaddedRow& background);

}  // namespace fctable
