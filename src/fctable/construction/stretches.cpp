// The stretches of accepted mu of one count, exactly: the band of counts
// ranked before it followed through every rank crossing.
#include "construction.h"

#include <algorithm>
#include <stdexcept>

#include "acceptance_bound.h"
#include "count_bands.h"

namespace fctable {

std::vector<MuStretch> acceptedStretches(const AcceptanceRegions& regions, double cl, int n) {
  const double b = regions.background();
  const CountBands bands(regions.counts(), b, cl, n);
  const MeanRange possible = acceptanceBound(b, cl, n);

  std::vector<MeanStretch> means;
  MeanStretch parts[2];
  // The first band holds `from`; every later one starts just above it.
  const int first = bands.bandAt(possible.low, n);
  double from = possible.low;
  for (int k = first;; ++k) {
    const double to = std::min(bands.edge(k), possible.high);
    if (to > from || k == first) {
      const int count = bands.acceptedPart(k, from, to, parts);
      for (int i = 0; i < count; ++i) {
        // Parts that meet at a band's edge are one stretch.
        if (!means.empty() && parts[i].from <= means.back().to) {
          means.back().to = parts[i].to;
        } else {
          means.push_back(parts[i]);
        }
      }
    }
    if (to >= possible.high) break;
    from = std::max(from, to);
  }
  if (means.empty()) throw std::logic_error("count never accepted");
  std::vector<MuStretch> stretches;
  for (const MeanStretch& mean : means) stretches.push_back({mean.from - b, mean.to - b});
  return stretches;
}

}  // namespace fctable
