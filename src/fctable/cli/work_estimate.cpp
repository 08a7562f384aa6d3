#include "work_estimate.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "calculator_layout.h"
#include "fcsens/belt.h"

namespace fctable {
namespace {

// The costs below are seconds of CPU on one core of the build machine
// (x86-64, 2.6 GHz, RelWithDebInfo), calibrated with /usr/bin/time (user
// plus system time, -j 1) on commands that vary one parameter at a time:
// known backgrounds up to 1000 with counts up to 10,000 and up to 100,000
// signal means; uncertainties of 0.2 to 1 of both shapes, both orderings,
// convention A on and off, counts and backgrounds up to 300; Gaussian lists
// of 30,001 values. CPU time, not wall time, since the machine was shared
// (load average 7 to 13 on its 2 cores). The longest lines measured were
// stopped unfinished: an interval at b = 3 with log-normal widths of 1,
// Conrad's ordering and convention A after 9 min of CPU, the coverage at
// b = 1000, 99%, widths 0.3, after 2 min (its progress still at 0% after
// one): the hours the model gives them are an extrapolation.

// Known background: one interval of count n at background b costs about
// sqrt(1 + n + b) of these (the Poisson sums near the level have about
// sqrt(n + b) terms), whether convention A is on or not.
constexpr double kKnownInterval = 4.5e-6;
// One average upper limit at b, one level, with convention A: (1 + b)^0.9
// of these; without A a share of it.
constexpr double kKnownAverage = 12e-6;
constexpr double kKnownAverageExponent = 0.9;
constexpr double kKnownAverageWithoutA = 0.35;
// The acceptance region of one mu.
constexpr double kKnownRegion = 1e-6;

// Uncertainties: one interval of count n at background b, Hill's ordering,
// widths of 0.2 and convention A off, costs kUncertainBase and
// kUncertainPerCount (1 + n)^1.5 (1 + b / kUncertainBackground): the rows of
// the averaged likelihood grow with n and b. Conrad's ordering maximises the
// averaged likelihood of every count it compares; convention A finds the
// limit over a window of nominal backgrounds, hundreds of times the work;
// wider densities need more quadrature panels: a Gaussian's cost grows
// exponentially with the width above 0.2, a log-normal's with its square
// (n = 3, b = 3: 0.01 s at 0.4, 41 s at 0.8).
constexpr double kUncertainBase = 2e-3;
constexpr double kUncertainPerCount = 0.03e-3;
constexpr double kUncertainCountExponent = 1.5;
constexpr double kUncertainBackground = 4.0;
constexpr double kConradFactor = 5.0;
constexpr double kUncertainWithA = 200.0;
constexpr double kGaussWidthGrowth = 4.0;
constexpr double kLogNormalWidthGrowth = 26.0;
constexpr double kLogNormalFactor = 1.3;
constexpr double kUncertainRegion = 0.1e-3;
// A count more than kDeficitDeviations standard deviations below the
// background costs about kDeficitSeconds more: its averaged likelihood is
// followed down to tiny probabilities (n = 0 at b = 30 over 40 s, n = 3 at
// b = 300 21 s, n = 10 at b = 30 0.01 s).
constexpr double kDeficitDeviations = 4.0;
constexpr double kDeficitSeconds = 20.0;

// A Gaussian measurement: the region of one mu, the interval of one x, the
// coverage at one mu (30,001 of each: 0.07 s, 0.9 s, 30 s).
constexpr double kGaussianRegion = 2.5e-6;
constexpr double kGaussianInterval = 30e-6;
constexpr double kGaussianCoverage = 1e-3;

// The highest count whose Poisson weight at this mean matters: the tails
// are cut about 11 standard deviations out.
double highestCount(double mean) { return mean + 12.0 * std::sqrt(mean) + 15.0; }

// How much slower the averaged likelihood is than with widths of 0.2.
double widthFactor(const Uncertainties& uncertainties) {
  const double width = std::max(uncertainties.efficiencyWidth, uncertainties.backgroundWidth);
  const double excess = std::max(0.0, width - 0.2);
  if (uncertainties.shape == UncertaintyShape::LogNormal) {
    return kLogNormalFactor * std::exp(kLogNormalWidthGrowth * excess * excess);
  }
  return std::exp(kGaussWidthGrowth * excess);
}

// The factor of an uncertain interval's cost over that of Hill's ordering,
// widths 0.2 and convention A off.
double uncertainFactor(const Options& options) {
  const Uncertainties& u = options.uncertainties;
  return widthFactor(u) * (u.ordering == Ordering::Conrad ? kConradFactor : 1.0) *
         (options.conventions.nonIncreasing ? kUncertainWithA : 1.0);
}

// The counts far enough below the background b to cost kDeficitSeconds.
double deficitCounts(double b) {
  return std::max(0.0, std::ceil(b - kDeficitDeviations * std::sqrt(b + 1.0)));
}

// The confidence intervals of the counts 0 to counts - 1 at background b:
// the sum in closed form (the integral of sqrt(1 + n + b) over n for a
// known background), so that it costs nothing to estimate.
double countsSeconds(const Options& options, double counts, double b) {
  if (options.uncertainties.known()) {
    return kKnownInterval * 2.0 / 3.0 *
           (std::pow(1.0 + counts + b, 1.5) - std::pow(1.0 + b, 1.5));
  }
  // The sum of (1 + n)^p over the counts, within a count of the integral
  // from 0.5 to counts + 0.5.
  const double p = kUncertainCountExponent + 1.0;
  const double powers = (std::pow(counts + 0.5, p) - std::pow(0.5, p)) / p;
  return (counts * kUncertainBase +
          kUncertainPerCount * powers * (1.0 + b / kUncertainBackground) +
          std::min(counts, deficitCounts(b)) * kDeficitSeconds) *
         uncertainFactor(options);
}

// One confidence interval, of count n at background b.
double intervalSeconds(const Options& options, double n, double b) {
  if (options.uncertainties.known()) return kKnownInterval * std::sqrt(1.0 + n + b);
  return (kUncertainBase +
          kUncertainPerCount * std::pow(1.0 + n, kUncertainCountExponent) *
              (1.0 + b / kUncertainBackground) +
          (n < deficitCounts(b) ? kDeficitSeconds : 0.0)) *
         uncertainFactor(options);
}

// The average upper limit at b, at one level: with uncertainties, the upper
// limit of every count that weighs in it.
double averageSeconds(const Options& options, double b) {
  if (!options.uncertainties.known()) {
    return countsSeconds(options, std::floor(highestCount(b)) + 1.0, b);
  }
  return kKnownAverage * std::pow(1.0 + b, kKnownAverageExponent) *
         (options.conventions.nonIncreasing ? 1.0 : kKnownAverageWithoutA);
}

// What runs: the CPU seconds of the whole and the number of its parts that
// can run at once.
struct Work {
  double seconds = 0.0;
  double parts = 1.0;
};

Work averages(const Options& options, const std::vector<double>& backgrounds, double levels) {
  Work work{0.0, static_cast<double>(backgrounds.size()) * levels};
  for (const double b : backgrounds) work.seconds += averageSeconds(options, b) * levels;
  return work;
}

// The calculator's shipped table, computed for a comparison with it.
double shippedTableSeconds() {
  Options shipped;
  return averages(shipped, {kPaperBackgrounds.begin(), kPaperBackgrounds.end()},
                  static_cast<double>(kCalculatorLevels.size()))
      .seconds;
}

bool hasCalculatorLevel(const std::vector<double>& levels) {
  return std::any_of(levels.begin(), levels.end(), [](double level) {
    return std::find(kCalculatorLevels.begin(), kCalculatorLevels.end(), level) !=
           kCalculatorLevels.end();
  });
}

Work intervals(const Options& options) {
  const double levels = static_cast<double>(options.levels.size());
  Work work{0.0, static_cast<double>(options.counts.size() * options.backgrounds.size()) * levels};
  // Each count at the mean background: exact for the uncertainties' cost,
  // linear in b, and close for the known background's, whose square root
  // bends little; so the estimate takes one pass over the counts.
  double meanBackground = 0.0;
  for (const double b : options.backgrounds) meanBackground += b;
  meanBackground /= static_cast<double>(std::max<std::size_t>(1, options.backgrounds.size()));
  for (const int n : options.counts) {
    work.seconds += intervalSeconds(options, n, meanBackground) *
                    static_cast<double>(options.backgrounds.size()) * levels;
  }
  return work;
}

// The intervals of every count that matters up to the largest mu.
Work coverage(const Options& options) {
  const double b = options.backgrounds.at(0);
  const double muTo = *std::max_element(options.mus.begin(), options.mus.end());
  const double mean = options.uncertainties.efficiency * muTo + b;
  // A mean beyond the belt's is refused before anything is computed.
  if (!(mean <= kMaxBeltMean)) return {};
  const double counts = std::floor(highestCount(mean)) + 1.0;
  return {countsSeconds(options, counts, b), counts};
}

Work belt(const Options& options) {
  const double perMu = options.uncertainties.known() ? kKnownRegion
                                                     : kUncertainRegion * widthFactor(options.uncertainties);
  return {perMu * static_cast<double>(options.mus.size()), 1.0};
}

Work work(const Options& options) {
  const double levels = static_cast<double>(options.levels.size());
  switch (options.command) {
    case Command::Table:
      return averages(options, options.backgrounds, levels);
    case Command::Sensitivity: {
      Work sensitivities = averages(options, options.backgrounds, levels);
      if (options.plotPath && hasCalculatorLevel(options.levels)) {
        sensitivities.seconds += shippedTableSeconds();
      }
      return sensitivities;
    }
    case Command::Accuracy: {
      Work accuracy =
          averages(options, options.backgrounds, static_cast<double>(kCalculatorLevels.size()));
      if (!options.tablePath) accuracy.seconds += shippedTableSeconds();
      return accuracy;
    }
    case Command::Interval:
      return intervals(options);
    case Command::Belt:
      return belt(options);
    case Command::Coverage:
      return coverage(options);
    case Command::GaussianInterval:
      return {kGaussianInterval * static_cast<double>(options.xs.size()) * levels,
              static_cast<double>(options.xs.size()) * levels};
    case Command::GaussianBelt:
      return {kGaussianRegion * static_cast<double>(options.mus.size()), 1.0};
    case Command::GaussianCoverage:
      break;
  }
  return {kGaussianCoverage * static_cast<double>(options.mus.size()),
          static_cast<double>(options.mus.size())};
}

}  // namespace

double estimatedSeconds(const Options& options) {
  const Work w = work(options);
  const double cores = std::max(1U, std::thread::hardware_concurrency());
  const double running = std::clamp(std::min(static_cast<double>(options.threads), cores), 1.0,
                                    std::max(1.0, w.parts));
  return w.seconds / running;
}

}  // namespace fctable
