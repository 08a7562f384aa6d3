// Upper limits: the end of the last accepted stretch of each count.
#include "construction.h"

#include "acceptance_bound.h"
#include "count_bands.h"

namespace fctable {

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
