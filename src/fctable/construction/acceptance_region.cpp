// The acceptance regions of one background, and how far mu can move with a
// region unchanged.
#include "construction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace fctable {

AcceptanceRegions::AcceptanceRegions(const CountTables& counts, double background)
    : counts_(counts),
      background_(background),
      logBackground_(background > 0.0 ? std::log(background) : 0.0),
      firstCountAtOrAboveBackground_(static_cast<int>(std::ceil(background))) {}

// log P(n|s) - log P(n|m) + s = n (log s - log m) + m with m = max(n, b).
// Below the background the key is exactly b at mu = 0, so all those counts tie
// there, as R does.
double AcceptanceRegions::rankKey(int n, double logMean) const {
  const double x = static_cast<double>(n);
  if (n < firstCountAtOrAboveBackground_) return x * (logMean - logBackground_) + background_;
  return x * (logMean - counts_.logN(n)) + x;
}

// The count of largest R, the lowest of several equal ones. R rises up to
// about n = mu + b and falls beyond, so a climb from floor(mu + b) finds it.
int AcceptanceRegions::peak(double mean, double logMean) const {
  const int top = counts_.capacity() - 2;
  int n = static_cast<int>(mean);
  double key = rankKey(n, logMean);
  while (n < top) {
    const double above = rankKey(n + 1, logMean);
    if (above <= key) break;
    ++n;
    key = above;
  }
  for (; n > 0; --n) {
    const double below = rankKey(n - 1, logMean);
    if (below < key) break;
    key = below;
  }
  return n;
}

RegionState AcceptanceRegions::evaluate(double mu, double cl) const {
  const double mean = mu + background_;
  if (mean <= 0.0) return {{0, 0}, 0, 0.0, 0.0, 1.0, 1.0, 1.0};
  const int top = counts_.capacity() - 2;
  if (!(mean < static_cast<double>(top))) {
    throw std::length_error("acceptance region beyond the count tables");
  }
  const double logMean = std::log(mean);
  const double inverseMean = 1.0 / mean;

  const int start = peak(mean, logMean);
  const double startProbability =
      std::exp(static_cast<double>(start) * logMean - mean - counts_.logFactorial(start));

  // Probabilities of the neighbours follow from the current ends by the
  // Poisson recurrence P(n+1) = P(n) s / (n+1). A probability below
  // kRecurrenceFloor may have lost its digits to underflow: at mu = 0 the
  // region starts at n = 0, and P(0 | b) = exp(-b) is subnormal from b = 709
  // and zero from b = 746. Every probability above one that small is
  // computed afresh; below the region they only shrink and never matter.
  constexpr double kRecurrenceFloor = 1e-280;
  RegionState state{{start, start}, start, mean, logMean,
                    startProbability, startProbability, startProbability};
  int& low = state.counts.low;
  int& high = state.counts.high;
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  double belowKey = low > 0 ? rankKey(low - 1, logMean) : kNone;
  double aboveKey = rankKey(high + 1, logMean);
  while (state.probability < cl) {
    if (belowKey >= aboveKey) {
      state.lowProbability *= static_cast<double>(low) * inverseMean;
      --low;
      state.probability += state.lowProbability;
      belowKey = low > 0 ? rankKey(low - 1, logMean) : kNone;
    } else {
      ++high;
      if (high > top) throw std::length_error("acceptance region beyond the count tables");
      if (state.highProbability < kRecurrenceFloor) {
        state.highProbability = std::exp(static_cast<double>(high) * logMean - mean -
                                         counts_.logFactorial(high));
      } else {
        state.highProbability *= mean * counts_.inverse(high);
      }
      state.probability += state.highProbability;
      aboveKey = rankKey(high + 1, logMean);
    }
  }
  return state;
}

// The region [a, c] grown from peak p is decided by a few comparisons:
//   p stays the peak:                key(p) >= key(p+1);
//   a is added before c+1 (a < p):   key(a) >= key(c+1);
//   c is added before a-1 (c > p):   key(c) >  key(a-1);
//   the last count added, e:         c if key(a) >= key(c), else a;
//   the region is just enough:       P(a..c) >= CL > P(a..c without e).
// Along mu every key moves at d key(n)/d mu = n / (mu+b), so a difference of
// two keys moves no faster than their distance over mu+b, and only those
// that fall can change sign. A probability sum P(x..y) moves at
// P(x-1) - P(y). Each margin over its worst rate bounds the span over which
// its sign holds.
double AcceptanceRegions::stableSpan(const RegionState& state, double cl) const {
  // The longest span looked for: the scan skips at most this much.
  constexpr double kHorizon = 0.25;
  if (state.mean <= 0.0) return 0.0;
  // The rates are bounded over the whole horizon; a span found much shorter
  // than it is looked for again within a shorter horizon, where the bounds
  // are tighter. Near a change of the region this converges on it.
  double horizon = kHorizon;
  double span = spanWithin(state, cl, horizon);
  for (int i = 0; i < 4 && span < 0.25 * horizon && span > 0.0; ++i) {
    horizon = 4.0 * span;
    span = std::max(span, spanWithin(state, cl, horizon));
  }
  return span;
}

double AcceptanceRegions::spanWithin(const RegionState& state, double cl, double horizon) const {
  // Absorbs the rounding of the margins themselves.
  constexpr double kSlack = 1e-12;
  const auto [a, c] = state.counts;
  const int p = state.peak;
  const double s = state.mean;
  const double ls = state.logMean;
  const double inverseMean = 1.0 / s;

  // Bounds on P(n | s') for s' in [s, s + horizon], from P(n | s): the
  // logarithm moves at n/s' - 1, between n/(s + horizon) - 1 and n/s - 1.
  // exp(y) <= 1 / (1 - y) for 0 <= y < 1 and exp(-y) >= 1 - y; P(n | n) is
  // the largest P(n | s') of all.
  auto upperBound = [&](int n, double probability) {
    if (n < 0) return 0.0;
    const double growth = horizon * (static_cast<double>(n) * inverseMean - 1.0);
    const double largest = counts_.modeProbability(n);
    if (growth <= 0.0) return std::min(probability, largest);
    if (growth < 0.5) return std::min(probability / (1.0 - growth), largest);
    return largest;
  };
  auto lowerBound = [&](int n, double probability) {
    if (n < 0) return 0.0;
    const double fall = horizon * (1.0 - static_cast<double>(n) / (s + horizon));
    if (fall <= 0.0) return probability;
    return probability * std::max(0.0, 1.0 - fall);
  };
  // The fastest fall of P(x..y) is P(y) - P(x-1), its fastest rise
  // P(x-1) - P(y).
  const double pBelow = state.lowProbability * static_cast<double>(a) * inverseMean;      // P(a-1)
  const double pLow = state.lowProbability;                                               // P(a)
  const double pUnderHigh = state.highProbability * static_cast<double>(c) * inverseMean;  // P(c-1)
  const double pHigh = state.highProbability;                                             // P(c)

  double span = horizon;
  auto hold = [&](double margin, double rate) {
    if (rate > 0.0) span = std::min(span, std::max(0.0, margin - kSlack) / rate);
  };

  hold(rankKey(p, ls) - rankKey(p + 1, ls), inverseMean);
  if (a < p) {
    hold(rankKey(a, ls) - rankKey(c + 1, ls), static_cast<double>(c + 1 - a) * inverseMean);
  }
  hold(state.probability - cl, upperBound(c, pHigh) - lowerBound(a - 1, pBelow));
  if (a < c) {
    bool lastIsHigh = true;
    if (a < p && p < c) {
      const double order = rankKey(a, ls) - rankKey(c, ls);
      lastIsHigh = order >= 0.0;
      if (lastIsHigh) hold(order, static_cast<double>(c - a) * inverseMean);
    } else {
      lastIsHigh = a == p;
    }
    // Without e the region is [a, c-1] or [a+1, c].
    if (lastIsHigh) {
      hold(cl - (state.probability - pHigh),
           upperBound(a - 1, pBelow) - lowerBound(c - 1, pUnderHigh));
    } else {
      hold(cl - (state.probability - pLow), upperBound(a, pLow) - lowerBound(c, pHigh));
    }
  }
  return span;
}

}  // namespace fctable
