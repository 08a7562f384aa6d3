// The acceptance regions of a list of mu at one background.
#include "fcsens/belt.h"

#include <algorithm>
#include <stdexcept>

#include "count_model.h"
#include "fcsens/probability_accuracy.h"
#include "request_checks.h"

namespace fctable {

Belt computeBelt(double background, double cl, const std::vector<double>& mus,
                 const Uncertainties& uncertainties) {
  checkBackgrounds({background});
  checkLevels({cl});
  checkSignals(mus);
  // With no mu the largest signal is 0; the models need reach only up to the largest mu's expected
  // count, and no observed counts beyond what the regions themselves reach.
  const double largest = mus.empty() ? 0.0 : *std::max_element(mus.begin(), mus.end());
  const std::unique_ptr<CountModel> model =
      CountModels(uncertainties, 0, largest, background).at(background);
  for (const double mu : mus) {
    // Written as a negated comparison so that a NaN expected count is refused too.
    if (!(model->expectedCount(mu) <= kMaxBeltMean)) {
      throw std::invalid_argument("signal mean outside 0 to the belt's largest mean");
    }
  }
  // A known background gives kPoissonSumAccuracy and an uncertain one kAveragedSumAccuracy; each
  // region's probability is rounded to it, and the belt records it.
  const double accuracy = uncertainties.known() ? kPoissonSumAccuracy : kAveragedSumAccuracy;
  // With the Regions scope applyConventions records only the scope, so no convention is applied to
  // a belt.
  Belt belt{background, cl, {}, applyConventions({}, ConventionScope::Regions, false), accuracy};
  belt.regions.reserve(mus.size());
  for (const double mu : mus) {
    belt.regions.push_back(model->region(mu, cl));
    belt.regions.back().probability = roundedToAccuracy(belt.regions.back().probability, accuracy);
  }
  return belt;
}

}  // namespace fctable
