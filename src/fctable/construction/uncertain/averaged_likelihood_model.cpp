// The averaged likelihood as a count model.
#include "averaged_likelihood_model.h"

#include "poisson.h"
#include "poisson_tail.h"
#include "uncertain_stretches.h"

namespace fctable {

AveragedLikelihoodModel::AveragedLikelihoodModel(double background,
                                                 const Uncertainties& uncertainties)
    : likelihood_(background, uncertainties) {}

double AveragedLikelihoodModel::expectedCount(double mu) const {
  return likelihood_.uncertainties().efficiency * mu + likelihood_.background();
}

std::vector<MuStretch> AveragedLikelihoodModel::acceptedStretches(int n, double cl) const {
  return uncertainStretches(likelihood_, cl, n);
}

BeltRegion AveragedLikelihoodModel::region(double mu, double cl) const {
  const UncertainRegion region = uncertainRegion(likelihood_, mu, cl);
  BeltRegion row{mu, {region.counts.front(), region.counts.back()}, region.probability, {}};
  for (std::size_t i = 1; i < region.counts.size(); ++i) {
    for (int m = region.counts[i - 1] + 1; m < region.counts[i]; ++m) row.missing.push_back(m);
  }
  return row;
}

double AveragedLikelihoodModel::probability(int n, double mu) const {
  return poissonProbability(n, expectedCount(mu));
}

std::vector<double> AveragedLikelihoodModel::noSignalWeights() const {
  std::vector<double> weights = likelihood_.probabilities(0.0, likelihood_.countsAt(0.0));
  cutTail(weights, kPoissonTail);
  return weights;
}

}  // namespace fctable
