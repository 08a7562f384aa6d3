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
  // window: an island above the limit can live for less than 0.01 of b'
  // (b = 3.80 to 3.81 for n = 0 with widths 10% and 20%). So no point of
  // the window can be passed over: the limit is found at every point of
  // the grid of convention A's step, each walk started near the limit of
  // the point before, in either reading (with the Supremum reading an
  // island that lives only between two grid points is not seen). The walks
  // step as at the window's first background, so they sample the same s and
  // share the signal's rows there.
  bool hasConventionA() const override { return true; }
  std::unique_ptr<CountModel> atBackground(double background) const override;
  double windowUpperLimit(int n, double cl, const std::vector<double>& window,
                          WindowReading reading, double fromLimit, double toLimit) const override;
  int highestCountRaised(double windowEnd) const override;

 private:
  AveragedLikelihood likelihood_;
};

}  // namespace fctable
