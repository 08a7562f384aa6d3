// The bands of counts ranked before a count, and where it is accepted in each.
#include "count_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "poisson_sums.h"
#include "rank_crossing.h"

namespace fctable {

CountBands::CountBands(const CountTables& counts, double background, double cl, int n)
    : counts_(counts), background_(background), cl_(cl), n_(n) {}

double CountBands::edge(int k) const {
  if (k < 0) return -std::numeric_limits<double>::infinity();
  if (k < n_) return rankCrossing(counts_, background_, k, n_);
  return rankCrossing(counts_, background_, n_, k + 1);
}

double CountBands::excess(int k, double mean) const {
  return levelExcess(counts_, bandLow(k), bandHigh(k), mean, cl_);
}

bool CountBands::accepts(int k, double mean) const {
  return holdsLessThan(counts_, bandLow(k), bandHigh(k), mean, cl_);
}

double CountBands::peakMean(int k) const { return sumPeakMean(counts_, bandLow(k), bandHigh(k)); }

int CountBands::bandAt(double mean, int hint) const {
  // Widening steps from the hint bracket the band, halving finds it:
  // edge(low) < mean <= edge(high).
  int low = std::max(hint, 0) - 1;
  int high = std::max(hint, 0);
  int stride = 1;
  while (edge(high) < mean) {
    low = high;
    high += stride;
    stride *= 2;
  }
  while (low >= 0 && edge(low) >= mean) {
    high = low;
    low = std::max(low - stride, -1);
    stride *= 2;
  }
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (edge(mid) < mean ? low : high) = mid;
  }
  return high;
}

double CountBands::crossing(int k, double accepted, double rejected, double tolerance) const {
  return levelCrossing(counts_, bandLow(k), bandHigh(k), cl_, accepted, rejected, tolerance);
}

int CountBands::acceptedPart(int k, double from, double to, MeanStretch* out) const {
  int added = 0;
  auto add = [&](double a, double c) { out[added++] = {a, c}; };
  if (bandLow(k) > bandHigh(k)) {
    add(from, to);
    return added;
  }
  const bool atTo = accepts(k, to);
  if (from == to) {
    if (atTo) add(from, to);
    return added;
  }
  const bool atFrom = accepts(k, from);
  if (bandLow(k) == 0) {
    // P(0..high | s) only falls: accepted from its crossing on.
    if (atTo) add(atFrom ? from : crossing(k, to, from), to);
    return added;
  }
  // The band's probability peaks at most once: below cl everywhere, or
  // below it at one end or both, each up to a crossing.
  const double peak = peakMean(k);
  const bool peakInside = from < peak && peak < to;
  if (atFrom && atTo && (!peakInside || accepts(k, peak))) {
    add(from, to);
    return added;
  }
  if (atFrom) add(from, crossing(k, from, peakInside ? peak : to));
  if (atTo) add(crossing(k, to, peakInside ? peak : from), to);
  return added;
}

double CountBands::acceptedTop(int k, double from, double to) const {
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  if (bandLow(k) > bandHigh(k) || accepts(k, to)) return to;
  from = std::max(from, background_);
  if (from >= to || bandLow(k) == 0 || !accepts(k, from)) return kNone;
  const double peak = peakMean(k);
  return crossing(k, from, from < peak && peak < to ? peak : to);
}

double CountBands::highestAccepted(double top, int& band) const {
  // Each band's lower edge is the next one's upper edge: one crossing each.
  int k = bandAt(top, band);
  double upper = edge(k);
  for (;; --k) {
    const double from = edge(k - 1);
    const double to = std::min(upper, top);
    if (to > from || from < background_) {
      const double found = acceptedTop(k, from, to);
      if (!std::isinf(found)) {
        band = k;
        return found;
      }
    }
    if (from < background_) throw std::logic_error("count never accepted");
    upper = from;
  }
}

}  // namespace fctable
