// Average upper limits (sensitivities): the mean upper limit that an
// ensemble of experiments with a given background and no true signal would
// report.
#pragma once

#include <vector>

#include "conventions.h"
#include "uncertainties.h"
#include "work_passes.h"

namespace fctable {

// Limits are in the signal mu, whose expected count is e mu with e the
// efficiency.
struct SensitivityRequest {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  Conventions conventions;
  Uncertainties uncertainties{};
};

// values[i][j] is the sensitivity at backgrounds[i] and levels[j]: the sum
// over n of P(n | 0) UL(n) under the applied conventions, P(n | 0) the
// probability of count n without signal (q(n | 0) under uncertainties).
struct SensitivityGrid {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<std::vector<double>> values;
  AppliedConventions applied;
};

// A group of a few hundred values (a background at a level) at a time, in
// the list's order, so that a long list needs little more memory than its
// results: what a group needs is freed once no later group needs it. Each
// group runs three passes: the no-signal weights of its backgrounds (and of
// later ones that share a sample with it); the upper limits of the counts
// that matter at each background b and, with convention A, at each window's
// end b + 1, per level, where no earlier group found them; then the sum for
// each background and level, with convention A looking between the
// window's ends only where the limit may have moved. The longest units go
// first, so that threads taking them in order finish together. The values
// do not depend on the grouping, the order of the units or the threads.
SensitivityGrid computeSensitivities(const SensitivityRequest& request,
                                     const PassRunner& run = runInOrder);

// Convention B: the value rounded to two decimals.
double roundToHundredths(double value);

}  // namespace fctable
