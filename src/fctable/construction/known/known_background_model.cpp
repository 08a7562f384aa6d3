// The known-background construction as a count model.
#include "known_background_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "accepted_stretches.h"
#include "poisson.h"
#include "poisson_tail.h"
#include "window_maximum.h"

namespace fctable {

KnownBackgroundModel::KnownBackgroundModel(std::shared_ptr<const CountTables> tables,
                                           double background, double efficiency)
    : tables_(std::move(tables)), background_(background), efficiency_(efficiency) {}

std::vector<MuStretch> KnownBackgroundModel::acceptedStretches(int n, double cl) const {
  std::vector<MuStretch> stretches =
      fctable::acceptedStretches(AcceptanceRegions(*tables_, background_), cl, n);
  for (MuStretch& stretch : stretches) {
    stretch.from /= efficiency_;
    stretch.to /= efficiency_;
  }
  return stretches;
}

std::vector<double> KnownBackgroundModel::upperLimits(double cl, int lowest, int highest) const {
  std::vector<double> limits =
      upperLimitMeans(AcceptanceRegions(*tables_, background_), cl, lowest, highest);
  for (double& limit : limits) limit = (limit - background_) / efficiency_;
  return limits;
}

BeltRegion KnownBackgroundModel::region(double mu, double cl) const {
  const RegionState state = AcceptanceRegions(*tables_, background_).evaluate(efficiency_ * mu, cl);
  return {mu, state.counts, state.probability, {}};
}

double KnownBackgroundModel::probability(int n, double mu) const {
  return poissonProbability(n, expectedCount(mu));
}

std::vector<double> KnownBackgroundModel::noSignalWeights() const {
  return poissonWeights(background_);
}

std::unique_ptr<CountModel> KnownBackgroundModel::atBackground(double background) const {
  return std::make_unique<KnownBackgroundModel>(tables_, background, efficiency_);
}

double KnownBackgroundModel::windowUpperLimit(int n, double cl, const std::vector<double>& window,
                                              WindowReading reading, double fromLimit,
                                              double toLimit) const {
  // In s = e mu + b' the limit never falls along the window: where it has
  // not moved between the ends, the limit at b is the largest.
  if (!std::isnan(toLimit)) {
    const double fromMean = fromLimit * efficiency_ + window.front();
    const double toMean = toLimit * efficiency_ + window.back();
    if (!(toMean > fromMean)) return fromLimit;
    try {
      return std::max(fromLimit, largestUpperLimit(*tables_, window, cl, n, fromMean, toMean,
                                                   reading) /
                                     efficiency_);
    } catch (const std::logic_error&) {
      // A b' of the window where no mu accepts n: looked at point by point.
    }
  }
  // At levels so low that some b' of the window accept n nowhere, where the
  // limit in s need not rise along the window, the largest is taken over
  // the window's points themselves (the grid of convention A's step in
  // either reading), those where n has a limit.
  double largest = fromLimit;
  for (const double point : window) {
    try {
      largest = std::max(largest, (upperLimitMean(*tables_, point, cl, n) - point) / efficiency_);
    } catch (const std::logic_error&) {
    }
  }
  return largest;
}

int KnownBackgroundModel::highestCountRaised(double windowEnd) const {
  return static_cast<int>(std::ceil(windowEnd));
}

}  // namespace fctable
