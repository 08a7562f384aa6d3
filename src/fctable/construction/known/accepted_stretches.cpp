// The stretches of accepted mu of one count and its upper limit, exactly.
#include "accepted_stretches.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "acceptance_bound.h"
#include "count_bands.h"

namespace fctable {

std::vector<MuStretch> acceptedStretches(const AcceptanceRegions& regions, double cl, int n) {
  const double b = regions.background();
  const CountBands bands(regions.counts(), b, cl, n);
  const MeanRange possible = acceptanceBound(b, cl, n);

  std::vector<MeanStretch> means;
  auto add = [&means](const MeanStretch& part) {
    // Parts that meet at a band's edge are one stretch.
    if (!means.empty() && part.from <= means.back().to) {
      means.back().to = part.to;
    } else {
      means.push_back(part);
    }
  };
  MeanStretch parts[2];
  // The first band holds `from`; every later one starts just above it.
  const int first = bands.bandAt(possible.low, n);
  double from = possible.low;
  for (int k = first;; ++k) {
    const double to = std::min(bands.edge(k), possible.high);
    if (to > from || k == first) {
      const int count = bands.acceptedPart(k, from, to, parts);
      for (int i = 0; i < count; ++i) add(parts[i]);
    }
    if (to >= possible.high) break;
    if (to <= from && k != first) {
      // A run of bands with no mean above `from`: counts below b, which tie
      // at s = b, swap ranks with n there. The next band holds the means
      // just above it.
      k = bands.bandAt(std::nextafter(from, possible.high), k) - 1;
    }
    from = std::max(from, to);
    // Runs above in which n's acceptance cannot change are taken whole: the
    // stride doubles after each run taken and halves after each refused,
    // down to a single band.
    for (int stride = 2; stride >= 2 && from < possible.high;) {
      const int runFirst = k + 1;
      const int runLast = k + stride;
      if (bands.oneSide(runFirst, runLast)) {
        const double runTo = std::min(bands.edge(runLast), possible.high);
        const bool rejected = bands.rejectsRun(runFirst, runLast, from, runTo);
        if (rejected || bands.acceptsRun(runFirst, runLast, from, runTo)) {
          if (!rejected && runTo > from) add({from, runTo});
          k = runLast;
          from = std::max(from, runTo);
          stride *= 2;
          continue;
        }
      }
      stride /= 2;
    }
    if (from >= possible.high) break;
  }
  if (means.empty()) return {};
  std::vector<MuStretch> stretches;
  for (const MeanStretch& mean : means) stretches.push_back({mean.from - b, mean.to - b});
  return stretches;
}

double upperLimitMean(const CountTables& counts, double background, double cl, int n) {
  const CountBands bands(counts, background, cl, n);
  int band = n;
  return bands.highestAccepted(acceptanceBound(background, cl, n).high, band);
}

double upperLimit(const AcceptanceRegions& regions, double cl, int n) {
  return upperLimitMean(regions.counts(), regions.background(), cl, n) - regions.background();
}

std::vector<double> upperLimitMeans(const AcceptanceRegions& regions, double cl, int lowestCount,
                                    int maxCount) {
  const double b = regions.background();
  std::vector<double> means(static_cast<std::size_t>(maxCount - lowestCount) + 1);
  double top = acceptanceBound(b, cl, maxCount).high;
  int band = maxCount;
  for (int n = maxCount; n >= lowestCount; --n) {
    // The band of n at a mean lies at or above that of n + 1 there.
    top = CountBands(regions.counts(), b, cl, n).highestAccepted(top, band);
    means[static_cast<std::size_t>(n - lowestCount)] = top;
  }
  return means;
}

std::vector<double> upperLimits(const AcceptanceRegions& regions, double cl, int maxCount) {
  std::vector<double> limits = upperLimitMeans(regions, cl, 0, maxCount);
  for (double& limit : limits) limit -= regions.background();
  return limits;
}

}  // namespace fctable
