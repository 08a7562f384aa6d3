// The averaged likelihood as a count model.
#include "averaged_likelihood_model.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "fcsens/work_passes.h"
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

std::vector<double> AveragedLikelihoodModel::upperLimits(double cl, int lowest,
                                                         int highest) const {
  std::vector<double> limits;
  for (int n = lowest; n <= highest; ++n) {
    const std::optional<MuStretch> top = uncertainTopStretch(likelihood_, cl, n, 0.0);
    if (!top) throw std::logic_error("count never accepted");
    limits.push_back(top->to);
  }
  return limits;
}

std::unique_ptr<CountModel> AveragedLikelihoodModel::atBackground(double background) const {
  return std::make_unique<AveragedLikelihoodModel>(background, likelihood_.uncertainties());
}

int AveragedLikelihoodModel::highestCountRaised(double) const {
  return std::numeric_limits<int>::max();
}

double AveragedLikelihoodModel::windowUpperLimit(int n, double cl,
                                                 const std::vector<double>& window, WindowReading,
                                                 double fromLimit, double toLimit) const {
  const Uncertainties& uncertainties = likelihood_.uncertainties();
  const std::size_t last = window.size() - 1;
  std::vector<double> limits(window.size(), std::numeric_limits<double>::quiet_NaN());
  // Where each point's last stretch starts (the walk's start at the most).
  std::vector<double> tops(window.size(), -std::numeric_limits<double>::infinity());
  std::vector<char> known(window.size(), 0);
  limits.front() = fromLimit;
  limits.back() = toLimit;
  // The limit at a grid point, its walk started near a limit found close by.
  auto limitAt = [&](std::size_t i, double near) {
    if (!known[i]) {
      const AveragedLikelihood there(window[i], uncertainties);
      const std::optional<MuStretch> top =
          uncertainTopStretch(there, cl, n, std::isnan(near) ? 0.0 : near);
      if (top) {
        limits[i] = top->to;
        tops[i] = top->from;
      }
      known[i] = 1;
    }
    return limits[i];
  };
  // The ends are known but for where their last stretch starts.
  limitAt(0, fromLimit);
  limitAt(window.size() - 1, toLimit);
  // Whether the limit may rise somewhere between grid points i < j: it
  // rises from i to the grid point after it, or at j the last stretch is an
  // island above the limit at i, born between them (or a point has none).
  auto mayRise = [&](std::size_t i, std::size_t j) {
    if (std::isnan(limits[i]) || std::isnan(limits[j]) || std::isnan(limitAt(i + 1, limits[i]))) {
      return true;
    }
    return limits[i + 1] > limits[i] || tops[j] > limits[i];
  };
  // The points every kCoarseStep of b', then every point of each piece
  // where the limit may rise, halved down to single steps.
  const double step = window.size() > 2 ? window[1] - window[0] : 1.0;
  const auto stride = static_cast<std::size_t>(std::max(1.0, std::round(kCoarseStep / step)));
  std::vector<std::size_t> coarse;
  for (std::size_t i = 0; i < last; i += stride) coarse.push_back(i);
  coarse.push_back(last);
  double near = fromLimit;
  for (std::size_t k = 0; k < coarse.size(); ++k) {
    const double part = 0.9 / static_cast<double>(coarse.size());
    const UnitProgressShare share(part * static_cast<double>(k), part * static_cast<double>(k + 1));
    const double limit = limitAt(coarse[k], near);
    if (!std::isnan(limit)) near = limit;
  }
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (std::size_t k = 0; k + 1 < coarse.size(); ++k) pieces.emplace_back(coarse[k], coarse[k + 1]);
  while (!pieces.empty()) {
    const auto [i, j] = pieces.back();
    pieces.pop_back();
    if (j - i <= 1 || !mayRise(i, j)) continue;
    const std::size_t middle = i + (j - i) / 2;
    limitAt(middle, std::isnan(limits[i]) ? limits[j] : limits[i]);
    pieces.emplace_back(i, middle);
    pieces.emplace_back(middle, j);
  }
  double largest = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i <= last; ++i) {
    if (known[i] && !std::isnan(limits[i])) largest = std::max(largest, limits[i]);
  }
  return largest;
}

std::vector<double> AveragedLikelihoodModel::noSignalWeights() const {
  std::vector<double> weights = likelihood_.probabilities(0.0, likelihood_.countsAt(0.0));
  cutTail(weights, kPoissonTail);
  return weights;
}

}  // namespace fctable
