// What every count model shares, and the choice of the model.
#include "count_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "averaged_likelihood_model.h"
#include "known_background_model.h"
#include "poisson_tail.h"

namespace fctable {
namespace {

// The largest mean and count the known background's tables are made for.
constexpr double kMaxTableMean = 1e7;
constexpr int kMaxTableCount = 10'000'000;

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
    // The tables hold about a count per unit of mean: a mean beyond any the
    // products accept is refused before they are made.
    if (!(largestMean <= kMaxTableMean) || largestCount > kMaxTableCount) {
      throw std::length_error("expected count beyond the count tables");
    }
    const int weighed = static_cast<int>(poissonWeights(largestBackground).size()) - 1;
    tables_ = std::make_shared<const CountTables>(CountTables::capacityFor(
        std::max(largestCount, weighed) + static_cast<int>(std::ceil(largestMean)) + 1));
  }
}

std::unique_ptr<CountModel> CountModels::at(double background) const {
  if (tables_) {
    return std::make_unique<KnownBackgroundModel>(tables_, background, uncertainties_.efficiency);
  }
  return std::make_unique<AveragedLikelihoodModel>(background, uncertainties_);
}

}  // namespace fctable
