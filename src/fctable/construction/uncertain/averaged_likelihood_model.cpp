// The averaged likelihood as a count model.
#include "averaged_likelihood_model.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "fcsens/work_passes.h"
#include "poisson.h"
#include "poisson_tail.h"
#include "signal_rows.h"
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
    const std::optional<MuStretch> top =
        uncertainTopStretch(likelihood_, cl, n, 0.0, likelihood_.background());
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

namespace {

// Where Conrad's denominators may peak at background b, from where they
// peaked at the two backgrounds before it: on the line through the two, or
// where only the last found a count's peak, that moved by the difference of
// backgrounds in signal. A search started this close mostly ends at once.
FoundPeaks peaksNear(double b, const FoundPeaks& before, const FoundPeaks& last,
                     double efficiency) {
  FoundPeaks near{b, last.peaks};
  for (std::size_t n = 0; n < near.peaks.size(); ++n) {
    double& peak = near.peaks[n];
    if (std::isnan(peak)) continue;
    const bool line = n < before.peaks.size() && !std::isnan(before.peaks[n]) &&
                      last.background != before.background;
    peak += line ? (peak - before.peaks[n]) * (b - last.background) /
                       (last.background - before.background)
                 : (last.background - b) / efficiency;
  }
  return near;
}

}  // namespace

double AveragedLikelihoodModel::windowUpperLimit(int n, double cl,
                                                 const std::vector<double>& window, WindowReading,
                                                 double fromLimit, double toLimit) const {
  const Uncertainties& uncertainties = likelihood_.uncertainties();
  double largest = -std::numeric_limits<double>::infinity();
  // Each point's walk starts near the limit of the point before.
  double near = std::numeric_limits<double>::quiet_NaN();
  // The walks step as the window's first background does and so sample the
  // same s: the signal's rows there are computed once for all of them.
  SignalRows signalRows;
  // And Conrad's denominators are searched for from the points before's.
  FoundPeaks before;
  FoundPeaks last = likelihood_.foundPeaks();
  auto look = [&](double limit) {
    if (std::isnan(limit)) return;
    largest = std::max(largest, limit);
    near = limit;
  };
  look(fromLimit);
  for (std::size_t i = 1; i + 1 < window.size(); ++i) {
    // The points share the unit's progress.
    const double part = 1.0 / static_cast<double>(window.size());
    const UnitProgressShare share(part * static_cast<double>(i), part * static_cast<double>(i + 1));
    const AveragedLikelihood there(window[i], uncertainties, &signalRows,
                                   peaksNear(window[i], before, last, uncertainties.efficiency));
    const std::optional<MuStretch> top =
        uncertainTopStretch(there, cl, n, std::isnan(near) ? 0.0 : near, window.front());
    look(top ? top->to : std::numeric_limits<double>::quiet_NaN());
    before = std::move(last);
    last = there.foundPeaks();
  }
  look(toLimit);
  return largest;
}

std::vector<double> AveragedLikelihoodModel::noSignalWeights() const {
  std::vector<double> weights = likelihood_.probabilities(0.0, likelihood_.countsAt(0.0));
  cutTail(weights, kPoissonTail);
  return weights;
}

}  // namespace fctable
