// What every count model shares, and the choice of the model.
#include "count_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "averaged_likelihood_model.h"
#include "known_background_model.h"

namespace fctable {
namespace {

// The largest mean and count the known background reaches: every count it
// looks at stays far inside an int.
constexpr double kMaxKnownMean = 1e7;
constexpr int kMaxKnownCount = 10'000'000;
constexpr const char* kBeyondKnownReach =
    "expected count above 1e7, beyond the known background's reach";

[[noreturn]] void noConventionA() {
  throw std::logic_error("convention A asked of a model that has none");
}

}  // namespace

std::vector<double> CountModel::upperLimits(double cl, int lowest, int highest) const {
  std::vector<double> limits;
  for (int n = lowest; n <= highest; ++n) {
    const std::vector<MuStretch> stretches = acceptedStretches(n, cl);
    if (stretches.empty()) throw std::logic_error("count never accepted");
    limits.push_back(stretches.back().to);
  }
  return limits;
}

std::unique_ptr<CountModel> CountModel::atBackground(double) const { noConventionA(); }

double CountModel::windowUpperLimit(int, double, const std::vector<double>&, WindowReading, double,
                                    double) const {
  noConventionA();
}

int CountModel::highestCountRaised(double) const { noConventionA(); }

CountModels::CountModels(const Uncertainties& uncertainties, int largestCount,
                         double largestSignal, double largestBackground)
    : uncertainties_(uncertainties) {
  checkUncertainties(uncertainties);
  if (uncertainties.known()) {
    const double largestMean =
        std::max(0.0, uncertainties.efficiency * largestSignal + largestBackground);
    if (!(largestMean <= kMaxKnownMean) || largestCount > kMaxKnownCount) {
      throw std::length_error(kBeyondKnownReach);
    }
    // The counts asked for and those of the weights, about the mean; their
    // limits lie about a mean further (capacityFor adds the regions' reach).
    const int meanCount = static_cast<int>(std::ceil(largestMean));
    tables_ = std::make_shared<const CountTables>(
        CountTables::capacityFor(std::max(largestCount, meanCount) + meanCount + 1));
  } else if (!(largestBackground <= kMaxUncertainBackground + 1.0)) {
    // (+ 1: convention A's window reaches b + 1.)
    throw std::invalid_argument("with an uncertainty the background is at most 1000");
  }
}

std::unique_ptr<CountModel> CountModels::at(double background) const {
  if (tables_) {
    if (!(background <= kMaxKnownMean)) throw std::length_error(kBeyondKnownReach);
    return std::make_unique<KnownBackgroundModel>(tables_, background, uncertainties_.efficiency);
  }
  return std::make_unique<AveragedLikelihoodModel>(background, uncertainties_);
}

}  // namespace fctable
