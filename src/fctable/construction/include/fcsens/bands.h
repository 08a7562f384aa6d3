// The distribution of the upper limit under background only: its median and
// central bands, the expected limits of a search (the "Brazil bands").
#pragma once

#include <vector>

#include "conventions.h"
#include "sensitivities.h"
#include "work_passes.h"

namespace fctable {

// The central bands: the 68.27% band (one standard deviation of a normal
// distribution) and the 95% band, each between its two quantiles.
inline constexpr double kNarrowBand = 0.6827;
inline constexpr double kWideBand = 0.95;

// Quantiles of UL(n) with n drawn from P(n | 0), the counts without signal
// (q(n | 0) under uncertainties), whose mean is the average upper limit. The
// quantile p is the least limit whose probability of a limit at or below it
// is at least p. A count whose confidence set is empty excludes every mu:
// its limit lies below every other, and a quantile that falls on such counts
// is NaN.
struct UpperLimitBands {
  double median;
  double narrowLower;  // the 15.865% quantile
  double narrowUpper;  // the 84.135% quantile
  double wideLower;    // the 2.5% quantile
  double wideUpper;    // the 97.5% quantile
};

// bands[i][j] at backgrounds[i] and levels[j]. The limits are those the
// average upper limit takes, under the same conventions: convention B
// rounds each before the quantiles are taken.
struct BandsGrid {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<std::vector<UpperLimitBands>> bands;
  AppliedConventions applied;
};

// One unit of work per background and level. Throws as
// computeSensitivities does.
BandsGrid computeUpperLimitBands(const SensitivityRequest& request,
                                 const PassRunner& run = runInOrder);

// The quantile p (0 < p < 1) of the limits, each with its probability: as
// above, probabilities relative to their sum.
double limitQuantile(const std::vector<double>& limits, const std::vector<double>& probabilities,
                     double p);

}  // namespace fctable
