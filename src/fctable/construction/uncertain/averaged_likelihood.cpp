// The averaged likelihood q(n | s) = E[P(n | e s + c)]: the signal's counts
// averaged over the efficiency, convolved with the background's averaged
// over its own density (the sum of two independent Poisson counts).
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "averaged_likelihood.h"

#include "bracketed_root.h"
#include "nuisance_density.h"
#include "poisson.h"
#include "poisson_average.h"
#include "poisson_tail.h"

namespace fctable {
namespace {

// The 1e-15 upper quantile of a normal lies 8 standard deviations out.
constexpr double kQuantileWidths = 8.0;

double upperQuantile(const NuisanceDensity& density) {
  const double x = density.centre + kQuantileWidths * density.width;
  return density.value(x);
}

// A count past which a Poisson count of mean up to `mean` holds less than
// 1e-15.
int countsBeyond(double mean) {
  return static_cast<int>(std::ceil(mean + 8.0 * std::sqrt(mean) + 14.0));
}

// Rows of more counts than this are refused: the mean is beyond any
// interval the tool computes.
constexpr int kMaxRow = 1 << 20;

}  // namespace

AveragedLikelihood::AveragedLikelihood(double background, const Uncertainties& uncertainties)
    : background_(background), uncertainties_(uncertainties) {
  checkUncertainties(uncertainties);
  if (!(background >= 0.0 && std::isfinite(background))) {
    throw std::invalid_argument("the background must be a number of 0 or more");
  }
  const double e = uncertainties.efficiency;
  efficiencyTop_ = e;
  efficiencyMean_ = e;
  if (uncertainties.efficiencyWidth > 0.0) {
    efficiencyDensity_ = std::make_unique<NuisanceDensity>(
        nuisanceDensity(e, uncertainties.efficiencyWidth, uncertainties.shape));
    efficiencyTop_ = upperQuantile(*efficiencyDensity_);
    efficiencyMean_ = efficiencyDensity_->mean;
  }
  backgroundTop_ = background;
  if (uncertainties.backgroundWidth > 0.0 && background > 0.0) {
    const NuisanceDensity density =
        nuisanceDensity(background, uncertainties.backgroundWidth, uncertainties.shape);
    backgroundTop_ = upperQuantile(density);
    backgroundRow_ = averagedPoissonRow(density, 1.0, countsBeyond(backgroundTop_));
  } else {
    backgroundRow_ = poissonRow(background, countsBeyond(background));
  }
  // The counts beyond the last that holds 1e-17 are taken as none.
  cutTail(backgroundRow_, kAbsoluteTolerance);
}

AveragedLikelihood::~AveragedLikelihood() = default;

std::vector<double> AveragedLikelihood::signalRow(double s, int count) const {
  if (!efficiencyDensity_ || s <= 0.0) return poissonRow(uncertainties_.efficiency * s, count);
  return averagedPoissonRow(*efficiencyDensity_, s, count);
}

int AveragedLikelihood::countsAt(double s) const {
  return countsBeyond(s * efficiencyTop_ + backgroundTop_);
}

std::vector<double> AveragedLikelihood::probabilities(double s, int count,
                                                      std::vector<double>* slopes) const {
  if (!(s >= 0.0) || count < 1 || count > kMaxRow) {
    throw std::length_error("signal mean beyond the averaged likelihood's reach");
  }
  const auto size = static_cast<std::size_t>(count);
  // One more signal count for the slopes: with P(k | e s) the derivative of
  // its average is (k A_k - (k + 1) A_{k+1}) / s, and at s = 0 it is the
  // mean efficiency at k = 1 and minus it at k = 0.
  const std::vector<double> signal = signalRow(s, count + (slopes ? 1 : 0));
  std::vector<double> signalSlope;
  if (slopes) {
    signalSlope.assign(size, 0.0);
    if (s > 0.0) {
      for (std::size_t k = 0; k < size; ++k) {
        const double x = static_cast<double>(k);
        signalSlope[k] = (x * signal[k] - (x + 1.0) * signal[k + 1]) / s;
      }
    } else {
      signalSlope[0] = -efficiencyMean_;
      if (size > 1) signalSlope[1] = efficiencyMean_;
    }
  }
  const std::vector<double>& b = backgroundRow_;
  // The signal's counts are zero outside a run around e s: only the
  // products of that run add anything.
  auto convolve = [&](const std::vector<double>& a) {
    std::vector<double> q(size, 0.0);
    std::size_t first = 0;
    while (first < size && a[first] == 0.0) ++first;
    std::size_t last = size;
    while (last > first && a[last - 1] == 0.0) --last;
    for (std::size_t n = first; n < size; ++n) {
      const std::size_t lowest = std::max(first, n + 1 > b.size() ? n + 1 - b.size() : 0);
      const std::size_t highest = std::min(n + 1, last);
      double sum = 0.0;
      for (std::size_t k = lowest; k < highest; ++k) sum += a[k] * b[n - k];
      q[n] = sum;
    }
    return q;
  };
  if (slopes) *slopes = convolve(signalSlope);
  return convolve(signal);
}

double AveragedLikelihood::logBest(int n) const {
  if (uncertainties_.ordering == Ordering::Hill) {
    return logPoissonProbability(n, std::max(static_cast<double>(n), background_));
  }
  {
    const std::lock_guard<std::mutex> lock(bestLock_);
    const auto at = static_cast<std::size_t>(n);
    if (at < conradBest_.size() && conradBest_[at]) return *conradBest_[at];
  }
  // A count never seen (its q below what is computed for every s) ranks
  // last: +inf makes its log R -inf.
  const double largest = conradBest(n);
  const double best =
      largest > 0.0 ? std::log(largest) : std::numeric_limits<double>::infinity();
  const std::lock_guard<std::mutex> lock(bestLock_);
  const auto at = static_cast<std::size_t>(n);
  if (at >= conradBest_.size()) conradBest_.resize(at + 1);
  conradBest_[at] = best;
  return best;
}

CountLikelihood AveragedLikelihood::countLikelihood(double s, int n) const {
  if (!(s > 0.0) || n < 0 || n >= kMaxRow) {
    throw std::length_error("signal mean beyond the averaged likelihood's reach");
  }
  const CountAverage average =
      averagedCount(efficiencyDensity_.get(), uncertainties_.efficiency, s, n, backgroundRow_);
  return {average.value, average.slope, average.curvature};
}

// The largest q(n | s) over s >= 0. q(n | s) rises to one peak and falls,
// so the peak is where its slope changes sign: from about s = (n - b) / e,
// a step down until q rises and up until it falls, then Newton's method on
// the slope.
double AveragedLikelihood::conradBest(int n) const {
  const double efficiency = uncertainties_.efficiency;
  const double step = std::sqrt(static_cast<double>(n) + 1.0) / efficiency;
  const double guess = std::max(0.0, (static_cast<double>(n) - background_) / efficiency);
  // The last point evaluated, for the slope's own derivative there.
  double lastS = -1.0;
  CountLikelihood last{};
  auto evaluate = [&](double s) {
    if (s != lastS) {
      last = countLikelihood(s, n);
      lastS = s;
    }
    return last;
  };
  // At s = 0 the slope is e (B_{n-1} - B_n), with e the mean efficiency.
  const auto& b = backgroundRow_;
  auto row = [&](int k) {
    return k >= 0 && static_cast<std::size_t>(k) < b.size() ? b[static_cast<std::size_t>(k)] : 0.0;
  };
  auto rises = [&](double s) {
    return s > 0.0 ? evaluate(s).slope > 0.0 : row(n - 1) > row(n);
  };
  double low = guess;
  while (low > 0.0 && !rises(low)) low = std::max(0.0, low - step);
  if (low == 0.0 && !rises(0.0)) return row(n);
  double high = std::max(low, guess) + step;
  for (double more = step; rises(high); more *= 2.0) {
    high += more;
    if (high > 1e9) throw std::runtime_error("no largest averaged likelihood");
  }
  if (low == 0.0) low = std::min(high, step) * 1e-9;  // the derivatives need s > 0
  // Near the peak q falls as the square of the distance: s to 1e-9
  // relative leaves q within a few ulps.
  const SignChange peak =
      narrowSignChange([&](double s) { return -evaluate(s).slope; }, low, high, 1e-9,
                       [&](double s) { return -evaluate(s).curvature; });
  return std::max(evaluate(peak.negative).q, evaluate(peak.nonNegative).q);
}

}  // namespace fctable
