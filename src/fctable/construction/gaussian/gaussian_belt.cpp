// The acceptance regions of a list of mu of a Gaussian measurement.
#include "fcsens/gaussian.h"
#include "fcsens/probability_accuracy.h"
#include "gaussian_model.h"
#include "request_checks.h"

namespace fctable {

// The level and every mu are checked before any region is built. Each region's probability is
// rounded to kGaussianProbabilityAccuracy, the accuracy the belt also records. Its conventions are
// those applyConventions gives with no scope.
GaussianBelt computeGaussianBelt(const GaussianMeasurement& measurement, double cl,
                                 const std::vector<double>& mus) {
  const GaussianModel model(measurement);
  checkLevels({cl});
  for (const double mu : mus) model.checkMu(mu);
  GaussianBelt belt{measurement, cl, {}, applyConventions({}, ConventionScope::None, false),
                    kGaussianProbabilityAccuracy};
  belt.regions.reserve(mus.size());
  for (const double mu : mus) {
    belt.regions.push_back(model.region(mu, cl));
    belt.regions.back().probability =
        roundedToAccuracy(belt.regions.back().probability, kGaussianProbabilityAccuracy);
  }
  return belt;
}

}  // namespace fctable
