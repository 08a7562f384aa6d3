// The bands of counts ranked before a count, and where it is accepted in each.
#include "count_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "poisson_sums.h"
#include "rank_crossing.h"

namespace fctable {
namespace {

// The share of cl by which a run's bounding set must clear the level: far
// above the rounding of the sums (1e-14), far below the spread of the
// bands' probabilities.
constexpr double kRunMargin = 1e-9;

}  // namespace

CountBands::CountBands(const CountTables& counts, double background, double cl, int n)
    : counts_(counts), background_(background), cl_(cl), n_(n) {}

double CountBands::edge(int k) const {
  if (k < 0) return -std::numeric_limits<double>::infinity();
  if (k < n_) return rankCrossing(counts_, background_, k, n_);
  return rankCrossing(counts_, background_, n_, k + 1);
}

bool CountBands::accepts(int k, double mean) const {
  return holdsLessThan(counts_, bandLow(k), bandHigh(k), mean, cl_);
}

double CountBands::peakMean(int k) const { return sumPeakMean(counts_, bandLow(k), bandHigh(k)); }

bool CountBands::rejectsRun(int k1, int k2, double from, double to) const {
  const int smallest = k1 > n_ ? k1 : k2;
  const double level = cl_ * (1.0 + kRunMargin);
  return !holdsLessThan(counts_, bandLow(smallest), bandHigh(smallest), from, level) &&
         !holdsLessThan(counts_, bandLow(smallest), bandHigh(smallest), to, level);
}

bool CountBands::acceptsRun(int k1, int k2, double from, double to) const {
  const int largest = k1 > n_ ? k2 : k1;
  const int low = bandLow(largest);
  const int high = bandHigh(largest);
  const double level = cl_ * (1.0 - kRunMargin);
  if (!holdsLessThan(counts_, low, high, from, level) ||
      !holdsLessThan(counts_, low, high, to, level)) {
    return false;
  }
  const double peak = sumPeakMean(counts_, low, high);
  return !(from < peak && peak < to) || holdsLessThan(counts_, low, high, peak, level);
}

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
  for (int passed = 1;; --k, ++passed) {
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
    // A run of bands with no mean below `upper` (counts below b tie at
    // s = b): go on with the band that holds the means just below it.
    if (to <= from) k = bandAt(from, k) + 1;
    upper = from;
    // Once the walk is long, runs below that reject n throughout are passed
    // over whole: the stride doubles after each run passed and halves after
    // each refused, down to a single band.
    for (int stride = passed >= kLongWalk ? 2 : 1; stride >= 2;) {
      const int last = k - 1;
      const int first = k - stride;
      if (first >= 1 && oneSide(first, last)) {
        const double runFrom = edge(first - 1);
        if (rejectsRun(first, last, runFrom, upper)) {
          upper = runFrom;
          k = first;
          stride *= 2;
          continue;
        }
      }
      stride /= 2;
    }
  }
}

}  // namespace fctable
