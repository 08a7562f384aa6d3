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

 private:
  AveragedLikelihood likelihood_;
};

}  // namespace fctable
