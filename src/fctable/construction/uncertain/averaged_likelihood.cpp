// The averaged likelihood q(n | s) = E[P(n | e s + c)]: the signal's counts
// averaged over the efficiency, convolved with the background's averaged
// over its own density (the sum of two independent Poisson counts).
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "averaged_likelihood.h"

#include "bracketed_root.h"
#include "nuisance_density.h"
#include "poisson.h"
#include "poisson_average.h"
#include "poisson_tail.h"
#include "signal_rows.h"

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

// The search for the largest q(n | s) ends when a further Newton step
// would raise q by less than this, relative, and takes the top of the
// parabola of log q there, whose error is about this to the power 1.5,
// far below the quadrature's own 1e-10; after kMaxPeakSteps steps it
// narrows a bracket instead.
constexpr double kPeakGain = 1e-12;
constexpr int kMaxPeakSteps = 40;
constexpr int kChain = 8;

}  // namespace

// log q at the peak (+inf for a count never seen, so that its log R is
// -inf and it ranks last), and where it is.
AveragedLikelihood::ConradPeak AveragedLikelihood::peakOf(double q, double s) {
  return {q > 0.0 ? std::log(q) : std::numeric_limits<double>::infinity(), s};
}

AveragedLikelihood::AveragedLikelihood(double background, const Uncertainties& uncertainties,
                                       SignalRows* signalRows, FoundPeaks nearby)
    : background_(background),
      uncertainties_(uncertainties),
      signalRows_(signalRows),
      nearby_(std::move(nearby)) {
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
  std::vector<double> row;
  if (uncertainties.backgroundWidth > 0.0 && background > 0.0) {
    const NuisanceDensity density =
        nuisanceDensity(background, uncertainties.backgroundWidth, uncertainties.shape);
    backgroundTop_ = upperQuantile(density);
    row = averagedPoissonRow(density, 1.0, countsBeyond(backgroundTop_));
  } else {
    row = poissonRow(background, countsBeyond(background));
  }
  // The counts beyond the last that holds 1e-17 are taken as none.
  cutTail(row, kAbsoluteTolerance);
  backgroundRow_ = PaddedRow(row);
}

AveragedLikelihood::~AveragedLikelihood() = default;

std::vector<double> AveragedLikelihood::signalRow(double s, int count) const {
  if (!efficiencyDensity_ || s <= 0.0) return poissonRow(uncertainties_.efficiency * s, count);
  auto compute = [&](double at, int counts) {
    return averagedPoissonRow(*efficiencyDensity_, at, counts);
  };
  if (signalRows_) return signalRows_->row(s, count, compute);
  return compute(s, count);
}

int AveragedLikelihood::countsAt(double s) const {
  return countsBeyond(s * efficiencyTop_ + backgroundTop_);
}

std::vector<double> AveragedLikelihood::probabilities(double s, int count,
                                                      std::vector<double>* slopes) const {
  if (!(s >= 0.0) || count < 1 || count > kMaxRow) {
    throw std::length_error("signal mean beyond the averaged likelihood's reach");
  }
  rows_.fetch_add(1, std::memory_order_relaxed);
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
  auto convolve = [&](const std::vector<double>& a) {
    std::vector<double> q(size, 0.0);
    convolveRow(a.data(), size, backgroundRow_, q.data());
    return q;
  };
  if (slopes) *slopes = convolve(signalSlope);
  return convolve(signal);
}

double AveragedLikelihood::logBest(int n) const {
  if (uncertainties_.ordering == Ordering::Hill) {
    return logPoissonProbability(n, std::max(static_cast<double>(n), background_));
  }
  return conradPeak(n).logValue;
}

// Counts are searched in chains of kChain: the first of a chain from about
// s = (n - b) / e, the second from the first's peak shifted by a count's
// worth of signal, each other from the line through the two peaks before
// it. A count's start, and so its peak to the last digit, thus depends on
// nothing but the count, whichever thread or walk asks for it first. Given
// the peaks of a nearby background, a count found there starts from its
// peak there instead (the search ends as close to the peak either way).
AveragedLikelihood::ConradPeak AveragedLikelihood::conradPeak(int n) const {
  {
    const std::lock_guard<std::mutex> lock(bestLock_);
    const auto at = static_cast<std::size_t>(n);
    if (at < conradBest_.size() && conradBest_[at]) return *conradBest_[at];
  }
  std::optional<double> guess;
  const auto at = static_cast<std::size_t>(n);
  if (at < nearby_.peaks.size() && !std::isnan(nearby_.peaks[at])) {
    // q depends on s mostly through e s + b.
    guess = nearby_.peaks[at] + (nearby_.background - background_) / efficiencyMean_;
  } else if (n % kChain > 1) {
    guess = 2.0 * conradPeak(n - 1).peak - conradPeak(n - 2).peak;
  } else if (n % kChain == 1) {
    guess = conradPeak(n - 1).peak + 1.0 / efficiencyMean_;
  }
  const ConradPeak peak = conradBest(n, guess);
  const std::lock_guard<std::mutex> lock(bestLock_);
  if (at >= conradBest_.size()) conradBest_.resize(at + 1);
  conradBest_[at] = peak;
  return peak;
}

FoundPeaks AveragedLikelihood::foundPeaks() const {
  const std::lock_guard<std::mutex> lock(bestLock_);
  FoundPeaks found{background_, std::vector<double>(conradBest_.size(),
                                                    std::numeric_limits<double>::quiet_NaN())};
  for (std::size_t n = 0; n < conradBest_.size(); ++n) {
    if (conradBest_[n]) found.peaks[n] = conradBest_[n]->peak;
  }
  return found;
}

double AveragedLikelihood::backgroundAt(int k) const {
  return k >= 0 && static_cast<std::size_t>(k) < backgroundRow_.size() ? backgroundRow_.origin()[k]
                                                                       : 0.0;
}

// About a standard deviation of the signal that gives count n.
double AveragedLikelihood::peakStep(int n) const {
  return std::sqrt(static_cast<double>(n) + 1.0) / uncertainties_.efficiency;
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
// so the peak is at s = 0 when q falls there, and otherwise where its slope
// changes sign. Newton's method on log q, which is close to a parabola
// there, from the guess: each step keeps a bracket of the peak, and the
// search ends when a further step would raise q by less than kPeakGain
// relative. A search that does not end so (q vanishing on the way)
// brackets the peak from about s = (n - b) / e and narrows the slope's
// sign change instead.
AveragedLikelihood::ConradPeak AveragedLikelihood::conradBest(int n,
                                                              std::optional<double> guess) const {
  const double efficiency = uncertainties_.efficiency;
  const double step = peakStep(n);
  // At s = 0 the slope is e (B_{n-1} - B_n), with e the mean efficiency.
  // Falling there (not merely flat, as past the background's counts where
  // both are 0), q peaks there.
  if (backgroundAt(n) > backgroundAt(n - 1)) return peakOf(backgroundAt(n), 0.0);

  double s = guess && *guess > 0.0
                 ? *guess
                 : std::max((static_cast<double>(n) - background_) / efficiency, step);
  double rising = 0.0;  // the slope is positive here
  double falling = std::numeric_limits<double>::infinity();
  for (int iteration = 0; iteration < kMaxPeakSteps; ++iteration) {
    const CountLikelihood at = countLikelihood(s, n);
    if (!(at.q > 0.0)) break;
    const double gradient = at.slope / at.q;
    const double bend = at.curvature / at.q - gradient * gradient;
    (gradient > 0.0 ? rising : falling) = s;
    // What the next step would add to log q, where log q bends down; there
    // the parabola's top has an error of the third order in the step.
    const double gain = bend < 0.0 ? 0.5 * gradient * gradient / -bend
                                   : std::numeric_limits<double>::infinity();
    if (gain <= kPeakGain) return {std::log(at.q) + gain, s - gradient / bend};
    double next = bend < 0.0 ? s - gradient / bend : s + std::copysign(step, gradient);
    if (!(next > rising && next < falling)) {
      next = std::isfinite(falling) ? 0.5 * (rising + falling) : rising + step;
    }
    if (next == s) return peakOf(at.q, s);
    s = next;
  }
  return bracketedPeak(n);
}

AveragedLikelihood::ConradPeak AveragedLikelihood::bracketedPeak(int n) const {
  const double step = peakStep(n);
  const double guess =
      std::max(0.0, (static_cast<double>(n) - background_) / uncertainties_.efficiency);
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
  auto rises = [&](double s) {
    return s > 0.0 ? evaluate(s).slope > 0.0 : backgroundAt(n - 1) > backgroundAt(n);
  };
  double low = guess;
  while (low > 0.0 && !rises(low)) low = std::max(0.0, low - step);
  if (low == 0.0 && !rises(0.0)) return peakOf(backgroundAt(n), 0.0);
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
  const double below = evaluate(peak.negative).q;
  const double above = evaluate(peak.nonNegative).q;
  return below > above ? peakOf(below, peak.negative) : peakOf(above, peak.nonNegative);
}

}  // namespace fctable
