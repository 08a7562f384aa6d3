// Poisson probabilities and their sums over ranges of counts, and where a
// sum crosses the confidence level.
#include "poisson_sums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace fctable {
namespace {

// A sum stops once what is left of it is below this share of it.
constexpr double kNegligible = 0x1p-60;
// A sign is decided from partial sums only when they clear the level by
// this share of it, far more than the rounding of the full sums.
constexpr double kDecisive = 1e-12;

void checkCount(const CountTables& counts, int n) {
  if (n >= counts.capacity()) throw std::length_error("count beyond the count tables");
}

// 1 / (2j + 1): the series below gains two decimals a term (|v| < 0.1), so
// it has converged long before the table ends.
constexpr auto kOddInverse = [] {
  std::array<double, 32> inverse{};
  for (std::size_t j = 0; j < inverse.size(); ++j)
    inverse[j] = 1.0 / static_cast<double>(2 * j + 1);
  return inverse;
}();

// n log(n/s) + s - n, the Poisson deviance, without the cancellation of its
// terms when n is near s.
double deviance(double n, double s) {
  const double d = n - s;
  if (std::abs(d) < 0.1 * (n + s)) {
    const double v = d / (n + s);
    const double v2 = v * v;
    double sum = d * v;
    double term = 2.0 * n * v;
    for (std::size_t j = 1; j < kOddInverse.size(); ++j) {
      term *= v2;
      const double next = sum + term * kOddInverse[j];
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  return n * std::log(n / s) + s - n;
}

// P(k | s) summed over [low, high] term by term, outward from the term
// nearest the mode floor(s): first down to `low`, then up to `high`. Terms
// fall away from the mode, so what is left of each side is bounded by its
// last term times a geometric series. Run to the end it is poissonSum;
// stopped early it brackets it.
class PoissonSeries {
 public:
  PoissonSeries(const CountTables& counts, int low, int high, double mean)
      : counts_(counts), low_(std::max(low, 0)), high_(high), mean_(mean) {
    if (high_ < low_) {
      done_ = true;
      return;
    }
    if (mean <= 0.0) {
      sum_ = low_ == 0 ? 1.0 : 0.0;
      done_ = true;
      return;
    }
    inverseMean_ = 1.0 / mean;
    const double mode = std::floor(mean);
    start_ = low_;
    if (mode > static_cast<double>(low_)) {
      start_ = mode >= static_cast<double>(high_) ? high_ : static_cast<int>(mode);
    }
    first_ = poissonProbability(counts, start_, mean);
    sum_ = first_;
    term_ = first_;
    k_ = start_;
    down_ = start_ > low_;
    if (first_ == 0.0 || (!down_ && start_ == high_)) done_ = true;
  }

  bool done() const { return done_; }
  double sum() const { return sum_; }

  // At least what the terms not yet added come to.
  double rest() const {
    if (done_) return 0.0;
    const double upper =
        start_ < high_ ? beyond(first_, mean_ / static_cast<double>(start_ + 1)) : 0.0;
    if (down_) return beyond(term_, static_cast<double>(k_) * inverseMean_) + upper;
    return beyond(term_, mean_ / static_cast<double>(k_ + 1));
  }

  void step() {
    if (down_) {
      term_ *= static_cast<double>(k_) * inverseMean_;
      --k_;
      sum_ += term_;
      const double ratio = static_cast<double>(k_) * inverseMean_;
      if (k_ == low_ || term_ * ratio <= kNegligible * sum_ * (1.0 - ratio)) {
        // The upper side, if any, starts again from the first term.
        down_ = false;
        term_ = first_;
        k_ = start_;
        if (start_ == high_) done_ = true;
      }
    } else {
      checkCount(counts_, k_ + 2);
      term_ *= mean_ * counts_.inverse(k_ + 1);
      ++k_;
      sum_ += term_;
      const double ratio = mean_ * counts_.inverse(k_ + 1);
      if (k_ == high_ || (ratio < 1.0 && term_ * ratio <= kNegligible * sum_ * (1.0 - ratio))) {
        done_ = true;
      }
    }
  }

 private:
  // A geometric bound on the terms beyond `term` on one side, `ratio` being
  // the next term's ratio; infinite where the terms need not fall yet.
  static double beyond(double term, double ratio) {
    return ratio < 1.0 ? term * ratio / (1.0 - ratio) : std::numeric_limits<double>::infinity();
  }

  const CountTables& counts_;
  int low_;
  int high_;
  double mean_;
  double inverseMean_ = 0.0;
  int start_ = 0;
  int k_ = 0;
  double first_ = 0.0;
  double term_ = 0.0;
  double sum_ = 0.0;
  bool down_ = false;
  bool done_ = false;
};

// Steps between looks at whether a partial sum already decides a sign.
constexpr int kStepsBetweenLooks = 4;

void advance(PoissonSeries& series) {
  for (int i = 0; i < kStepsBetweenLooks && !series.done(); ++i) series.step();
}

double completed(PoissonSeries series) {
  while (!series.done()) series.step();
  return series.sum();
}

}  // namespace

double poissonProbability(const CountTables& counts, int n, double mean) {
  if (n < 0) return 0.0;
  if (mean <= 0.0) return n == 0 ? 1.0 : 0.0;
  if (n == 0) return std::exp(-mean);
  checkCount(counts, n);
  const double x = static_cast<double>(n);
  return std::exp(-counts.stirlingError(n) - deviance(x, mean)) /
         std::sqrt(2.0 * std::numbers::pi * x);
}

double poissonSum(const CountTables& counts, int low, int high, double mean) {
  return completed(PoissonSeries(counts, low, high, mean));
}

double levelExcess(const CountTables& counts, int low, int high, double mean, double cl) {
  if (high < low) return -cl;
  if (cl > 0.5) {
    const double outside = poissonSum(counts, 0, low - 1, mean) +
                           (high == kNoEnd ? 0.0 : poissonSum(counts, high + 1, kNoEnd, mean));
    return (1.0 - cl) - outside;
  }
  return poissonSum(counts, low, high, mean) - cl;
}

bool holdsLessThan(const CountTables& counts, int low, int high, double mean, double cl) {
  if (high < low) return true;
  if (cl > 0.5) {
    // Less than cl inside is more than 1 - cl outside. Nothing lies above a
    // range open at the top: an empty series.
    const double target = 1.0 - cl;
    PoissonSeries above(counts, high == kNoEnd ? 1 : high + 1, high == kNoEnd ? 0 : kNoEnd, mean);
    if (above.sum() > target * (1.0 + kDecisive)) return true;
    PoissonSeries below(counts, 0, low - 1, mean);
    for (;;) {
      const double least = below.sum() + above.sum();
      if (least > target * (1.0 + kDecisive)) return true;
      const double belowRest = below.rest();
      const double aboveRest = above.rest();
      if (least + belowRest + aboveRest < target * (1.0 - kDecisive)) return false;
      if (below.done() && above.done()) break;
      advance(!above.done() && (below.done() || aboveRest > belowRest) ? above : below);
    }
    return (1.0 - cl) - (below.sum() + above.sum()) < 0.0;
  }
  PoissonSeries inside(counts, low, high, mean);
  for (;;) {
    if (inside.sum() > cl * (1.0 + kDecisive)) return false;
    if (inside.sum() + inside.rest() < cl * (1.0 - kDecisive)) return true;
    if (inside.done()) break;
    advance(inside);
  }
  return inside.sum() - cl < 0.0;
}

double sumSlope(const CountTables& counts, int low, int high, double mean) {
  return poissonProbability(counts, low - 1, mean) - poissonProbability(counts, high, mean);
}

double sumPeakMean(const CountTables& counts, int low, int high) {
  // Where P(low - 1 | s) = P(high | s): s^(high - low + 1) = high! / (low - 1)!.
  checkCount(counts, high);
  return std::exp((counts.logFactorial(high) - counts.logFactorial(low - 1)) /
                  static_cast<double>(high - low + 1));
}

double levelCrossing(const CountTables& counts, int low, int high, double cl, double accepted,
                     double rejected, double tolerance) {
  // Newton's method while it stays inside the bracket and at least halves
  // the step; otherwise regula falsi on the bracket, with the Illinois
  // weighting so that neither end can stall. Near the root a Newton step is
  // pushed a little past it, so that the far end closes in too.
  const double relative = std::max(8.0 * std::numeric_limits<double>::epsilon(), tolerance);
  auto excess = [&](double s) { return levelExcess(counts, low, high, s, cl); };
  double acceptedValue = excess(accepted);
  double rejectedValue = excess(rejected);
  if (!(acceptedValue < 0.0) || rejectedValue < 0.0) return accepted;
  double x =
      (accepted * rejectedValue - rejected * acceptedValue) / (rejectedValue - acceptedValue);
  double lastShift = std::abs(rejected - accepted);
  int lastSide = 0;
  for (int step = 0; step < 200; ++step) {
    if (!((x - accepted) * (x - rejected) < 0.0)) x = 0.5 * (accepted + rejected);
    const double value = excess(x);
    const int side = value < 0.0 ? -1 : 1;
    if (side < 0) {
      accepted = x;
      acceptedValue = value;
      if (lastSide < 0) rejectedValue *= 0.5;
    } else {
      rejected = x;
      rejectedValue = value;
      if (lastSide > 0) acceptedValue *= 0.5;
    }
    lastSide = side;
    const double resolution = relative * std::abs(x);
    if (std::abs(rejected - accepted) <= resolution) break;
    const double slope = sumSlope(counts, low, high, x);
    double next = slope != 0.0 ? x - value / slope : x;
    const double shift = std::abs(next - x);
    if (shift < 0.5 * resolution) {
      next = x + std::copysign(resolution, side < 0 ? rejected - accepted : accepted - rejected);
    }
    if (!((next - accepted) * (next - rejected) < 0.0) || shift > 0.5 * lastShift) {
      next =
          (accepted * rejectedValue - rejected * acceptedValue) / (rejectedValue - acceptedValue);
    }
    lastShift = std::abs(next - x);
    x = next;
  }
  return accepted;
}

}  // namespace fctable
