// The count for a known background b: Poisson with mean e mu + b, the
// construction exact in mu and convention A exact over its window.
#pragma once

#include <memory>

#include "count_model.h"
#include "count_tables.h"

namespace fctable {

// Everything is found for the expected signal count s = e mu, the
// construction of the paper, and given in mu = s / e.
class KnownBackgroundModel final : public CountModel {
 public:
  KnownBackgroundModel(std::shared_ptr<const CountTables> tables, double background,
                       double efficiency);

  double background() const override { return background_; }
  double expectedCount(double mu) const override { return efficiency_ * mu + background_; }

  std::vector<MuStretch> acceptedStretches(int n, double cl) const override;
  std::vector<double> upperLimits(double cl, int lowest, int highest) const override;
  bool limitsInOneWalk() const override { return true; }

  BeltRegion region(double mu, double cl) const override;
  double probability(int n, double mu) const override;
  std::vector<double> noSignalWeights() const override;

  bool hasConventionA() const override { return true; }
  std::unique_ptr<CountModel> atBackground(double background) const override;
  double windowUpperLimit(int n, double cl, const std::vector<double>& window,
                          WindowReading reading, double fromLimit, double toLimit) const override;
  // From ceil(b') on, a count's limit does not move with b' (its ranking
  // against every count above it does not).
  int highestCountRaised(double windowEnd) const override;

 private:
  std::shared_ptr<const CountTables> tables_;
  double background_;
  double efficiency_;
};

}  // namespace fctable
