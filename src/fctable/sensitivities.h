// Average upper limits (sensitivities) for a list of backgrounds and
// confidence levels.
#pragma once

#include <vector>

#include "conventions.h"
#include "parallel_tasks.h"

namespace fctable {

struct SensitivityRequest {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  Conventions conventions;
  unsigned threads = 1;
};

// values[i][j] is the sensitivity at backgrounds[i] and levels[j]:
// the sum over n of P(n; b) UL(n; b) under the request's conventions.
struct SensitivityTable {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<std::vector<double>> values;
};

// One scan over mu per confidence level and per distinct background b' of
// all the windows; the scans run on request.threads threads.
SensitivityTable computeSensitivities(const SensitivityRequest& request,
                                      const ProgressObserver& observer = {});

}  // namespace fctable
