// Convention A for one count: the largest upper limit over a window.
#include "window_maximum.h"

#include <algorithm>

#include "accepted_stretches.h"
#include "count_bands.h"
#include "limit_rises.h"

namespace fctable {

double largestUpperLimit(const CountTables& counts, const std::vector<double>& window, double cl,
                         int n, double fromMean, double toMean, WindowReading reading) {
  const double from = window.front();
  const double to = window.back();
  double largest = fromMean - from;
  for (const int band : risingBands(counts, cl, n, from, to, fromMean, toMean)) {
    if (reading == WindowReading::Supremum) {
      const LimitRise rise = limitRise(counts, cl, n, band, from, to);
      largest = std::max(largest, rise.mean - rise.background);
      continue;
    }
    // The first grid point past the band's rise, found by halving between
    // the window's ends (before it at the first, past it at the last): UL
    // falls from there until the next tooth starts.
    std::size_t before = 0;
    std::size_t past = window.size() - 1;
    while (past - before > 1) {
      const std::size_t mid = before + (past - before) / 2;
      (pastRise(CountBands(counts, window[mid], cl, n), band) ? past : before) = mid;
    }
    // S never falls with b', so the limit at the window's end bounds it.
    const double point = window[past];
    const CountBands bands(counts, point, cl, n);
    int hint = band;
    largest = std::max(largest, bands.highestAccepted(toMean, hint) - point);
  }
  return largest;
}

double windowUpperLimit(const CountTables& counts, const std::vector<double>& window, double cl,
                        int n, WindowReading reading) {
  return largestUpperLimit(counts, window, cl, n, upperLimitMean(counts, window.front(), cl, n),
                           upperLimitMean(counts, window.back(), cl, n), reading);
}

}  // namespace fctable
