// The stretches of accepted mu of one count, found on the scan grid and each
// end refined: a stretch or a gap narrower than the grid step can be missed.
#include <stdexcept>
#include <vector>

#include "construction.h"
#include "grid_scan.h"
#include "sensitivities.h"

namespace fctable {

std::vector<MuStretch> acceptedStretches(const AcceptanceRegions& regions, double cl, int n,
                                         const Conventions& conventions) {
  const double step = conventions.muStep;
  auto at = [step](long k) { return static_cast<double>(k) * step; };
  std::vector<MuStretch> stretches;
  for (const StepRun& run : acceptingRuns(regions, cl, n, step)) {
    const double from =
        run.firstStep == 0 ? 0.0
                           : refineChange(regions, cl, n, at(run.firstStep), at(run.firstStep - 1));
    const double to = refineChange(regions, cl, n, at(run.lastStep), at(run.lastStep + 1));
    stretches.push_back({from, to});
  }
  if (stretches.empty()) throw std::logic_error("count never accepted on the scan grid");
  return stretches;
}

}  // namespace fctable
