// The acceptance regions of one background.
#include "acceptance_regions.h"

#include <cmath>
#include <limits>

#include "poisson_sums.h"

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
  int n = static_cast<int>(mean);
  double key = rankKey(n, logMean);
  for (;;) {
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
  const double logMean = std::log(mean);
  const double inverseMean = 1.0 / mean;

  const int start = peak(mean, logMean);
  const double startProbability = poissonProbability(counts_, start, mean);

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
      if (state.highProbability < kRecurrenceFloor) {
        state.highProbability = poissonProbability(counts_, high, mean);
      } else {
        state.highProbability *= mean * counts_.inverse(high);
      }
      state.probability += state.highProbability;
      aboveKey = rankKey(high + 1, logMean);
    }
  }
  return state;
}

}  // namespace fctable
