// The count with systematic uncertainties on the efficiency and the
// background, ranked and summed with the averaged likelihood.
#pragma once

#include <memory>

#include "averaged_likelihood.h"
#include "count_model.h"

namespace fctable {

class AveragedLikelihoodModel final : public CountModel {
 public:
  AveragedLikelihoodModel(double background, const Uncertainties& uncertainties);

  double background() const override { return likelihood_.background(); }
  double expectedCount(double mu) const override;

  std::vector<MuStretch> acceptedStretches(int n, double cl) const override;
  // A region may leave out counts between its ends: `missing` lists them.
  BeltRegion region(double mu, double cl) const override;
  // At the nominal efficiency and background, as Conrad et al. report the
  // coverage (averaged over the densities it is at least the level by
  // construction, which says nothing).
  double probability(int n, double mu) const override;
  // q(n | 0).
  std::vector<double> noSignalWeights() const override;
  std::vector<double> upperLimits(double cl, int lowest, int highest) const override;

  // Convention A over nominal backgrounds b' with the same relative widths.
  // Nothing here is in closed form, and unlike a known background's the
  // limit in the expected count, e UL(n; b') + b', may fall along the
  // window (an island above the limit can die as the background's spread
  // grows). The limit is found every kCoarseStep of b'; between two such
  // points the grid is halved where the limit rises from the lower one to
  // the grid point after it, or where the last stretch at the upper one is
  // an island above the limit at the lower one, born between them. That is
  // a rule, not a proof (UL is taken to rise only from a point where it
  // already rises or where an island is born; an island born and dead
  // within kCoarseStep is not seen); the tests compare it with every grid
  // point.
  // The Supremum reading takes the same grid points.
  bool hasConventionA() const override { return true; }
  std::unique_ptr<CountModel> atBackground(double background) const override;
  double windowUpperLimit(int n, double cl, const std::vector<double>& window,
                          WindowReading reading, double fromLimit, double toLimit) const override;
  int highestCountRaised(double windowEnd) const override;

  static constexpr double kCoarseStep = 0.05;

 private:
  AveragedLikelihood likelihood_;
};

}  // namespace fctable
