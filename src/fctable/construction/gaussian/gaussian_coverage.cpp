// The coverage of a Gaussian measurement's intervals, from their ends.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bracketed_root.h"
#include "fcsens/gaussian.h"
#include "fcsens/probability_accuracy.h"
#include "gaussian_model.h"
#include "request_checks.h"

namespace fctable {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Beyond this many sigma from mu the normal tail is 0 in doubles.
constexpr double kTailSigmas = 40.0;

// The end of the set of x whose interval holds mu on one side: `holds(x)`
// is at least 0 where x's interval reaches mu from that side (at `inside`
// always) and below 0 beyond the set's end; `far` is kTailSigmas out on
// that side, where an end counts as infinite.
template <class Holds>
double setEnd(Holds holds, double inside, double far) {
  if (holds(far) >= 0.0) return far < inside ? -kInfinity : kInfinity;
  return narrowSignChange(holds, far, inside).nonNegative;
}

}  // namespace

GaussianCoverage computeGaussianCoverage(const GaussianMeasurement& measurement, double cl,
                                         const std::vector<double>& mus, const PassRunner& run) {
  const GaussianModel model(measurement);
  checkLevels({cl});
  for (const double mu : mus) model.checkMu(mu);
  GaussianCoverage coverage{measurement, cl, mus, std::vector<double>(mus.size()),
                            applyConventions({}, ConventionScope::None, false),
                            kGaussianProbabilityAccuracy};
  const double reach = kTailSigmas * measurement.sigma;
  const double lastAtLow = model.lastXAtLow(cl);
  const double firstAtHigh = model.firstXAtHigh(cl);
  run({mus.size(), 0, 100}, [&](std::size_t i) {
    const double mu = mus[i];
    // The intervals' ends rise with x: below mu the set ends where the upper
    // limit falls below mu, above it where the lower limit passes mu. An x
    // that no mu accepts (below 50%) holds none. The search starts where
    // the limit is no longer flat at an end of the range, so that it is
    // smooth; a mu at that end is held up to the flat part's end.
    const auto reachesUp = [&](double x) {
      const double upper = model.upperLimit(x, cl);
      return std::isnan(upper) ? -1.0 : upper - mu;
    };
    const auto reachesDown = [&](double x) {
      const double lower = model.lowerLimit(x, cl);
      return std::isnan(lower) ? -1.0 : mu - lower;
    };
    const double from = mu == measurement.high
                            ? firstAtHigh
                            : setEnd(reachesUp, std::min(mu, firstAtHigh), mu - reach);
    const double to = mu == measurement.low
                          ? lastAtLow
                          : setEnd(reachesDown, std::max(mu, lastAtLow), mu + reach);
    coverage.values[i] =
        roundedToAccuracy(model.probability(from, to, mu), kGaussianProbabilityAccuracy);
  });
  return coverage;
}

}  // namespace fctable
