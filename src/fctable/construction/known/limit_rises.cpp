// Where the upper limit of a count jumps up along the background.
#include "limit_rises.h"

#include <algorithm>
#include <cmath>

#include "bracketed_root.h"
#include "count_bands.h"
#include "rank_crossing.h"

namespace fctable {
namespace {

// The background in [from, to] at which the top of band k of count n (the
// crossing of n and k + 1), rising with the background, reaches `mean`:
// the last one at which it is still below, to a few ulps. The top is smooth
// and nearly straight in b'.
double backgroundAtTop(const CountTables& counts, int n, int k, double mean, double from,
                       double to) {
  auto below = [&](double b) { return rankCrossing(counts, b, n, k + 1) - mean; };
  if (below(from) >= 0.0) return from;
  if (below(to) < 0.0) return to;
  return narrowSignChange(below, from, to).negative;
}

}  // namespace

std::vector<int> risingBands(const CountTables& counts, double cl, int n, double fromBackground,
                             double toBackground, double fromMean, double toMean) {
  std::vector<int> bands;
  if (!(toMean > fromMean)) return bands;
  const CountBands atFrom(counts, fromBackground, cl, n);
  const CountBands atTo(counts, toBackground, cl, n);
  // A band born in the window has its top accepted at the window's end,
  // so there it lies in (fromMean, toMean]: nothing above toMean is
  // accepted at the end, and an island at or below fromMean raises
  // nothing. Bands that end at a count below ceil(b') are empty (their top
  // is b').
  const int lowest = std::max(n + 1, static_cast<int>(std::ceil(fromBackground)) - 1);
  const int first = std::max(atTo.bandAt(fromMean, lowest), lowest);
  const int last = atTo.bandAt(toMean, first);
  auto born = [&](int k) {
    const double topTo = atTo.edge(k);
    const double topFrom = atFrom.edge(k);
    if (!(topTo > topFrom) || topTo <= fromMean || topTo > toMean) return false;
    if (!atFrom.accepts(k, topTo)) return false;
    // Accepted at the end. Born in the window if rejected at the start, or
    // accepted there only below the band's peak with the peak rejected.
    const double peak = atFrom.peakMean(k);
    return !atFrom.accepts(k, topFrom) ||
           (topFrom < peak && peak < topTo && !atFrom.accepts(k, peak));
  };
  for (int k = first, passed = 1; k <= last; ++k, ++passed) {
    if (born(k)) bands.push_back(k);
    // Once the walk is long, runs above in which no band can be born are
    // passed over whole (each of their bands is rejected at its top at the
    // window's end, or accepted all through the window): the stride doubles
    // after each run passed and halves after each refused.
    for (int stride = passed >= kLongWalk ? 2 : 1; stride >= 2;) {
      const int runFirst = k + 1;
      const int runLast = k + stride;
      if (runLast <= last &&
          (atFrom.rejectsRun(runFirst, runLast, atTo.edge(runFirst), atTo.edge(runLast)) ||
           atFrom.acceptsRun(runFirst, runLast, atFrom.edge(runFirst), atTo.edge(runLast)))) {
        k = runLast;
        stride *= 2;
      } else {
        stride /= 2;
      }
    }
  }
  return bands;
}

bool pastRise(const CountBands& bands, int band) {
  const double top = bands.edge(band);
  return top > bands.peakMean(band) && bands.accepts(band, top);
}

LimitRise limitRise(const CountTables& counts, double cl, int n, int band, double fromBackground,
                    double toBackground) {
  const CountBands bands(counts, fromBackground, cl, n);
  const double topFrom = bands.edge(band);
  const double topTo = rankCrossing(counts, toBackground, n, band + 1);
  // The crossing lies on the falling side of the band's probability,
  // between the top's first place (or the peak) and its last.
  const double mean = bands.crossing(band, topTo, std::max(topFrom, bands.peakMean(band)));
  return {backgroundAtTop(counts, n, band, mean, fromBackground, toBackground), mean};
}

}  // namespace fctable
