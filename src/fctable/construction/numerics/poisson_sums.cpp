// Poisson probabilities and their sums over ranges of counts, and where a
// sum crosses the confidence level.
#include "poisson_sums.h"

#include <algorithm>
#include <cmath>

#include "bracketed_root.h"
#include "poisson.h"
#include "uniform_tails.h"

namespace fctable {
namespace {

// A sum stops once what is left of it is below this share of it.
constexpr double kSeriesTolerance = 0x1p-60;
// A sign is decided from partial sums only when they clear the level by
// this share of it, far more than the rounding of the full sums.
constexpr double kDecisive = 1e-12;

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
      if (k_ == low_ || term_ * ratio <= kSeriesTolerance * sum_ * (1.0 - ratio)) {
        // The upper side, if any, starts again from the first term.
        down_ = false;
        term_ = first_;
        k_ = start_;
        if (start_ == high_) done_ = true;
      }
    } else {
      term_ *= mean_ * counts_.inverse(k_ + 1);
      ++k_;
      sum_ += term_;
      const double ratio = mean_ * counts_.inverse(k_ + 1);
      if (k_ == high_ || (ratio < 1.0 && term_ * ratio <= kSeriesTolerance * sum_ * (1.0 - ratio))) {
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

// A range this short is summed term by term at any mean: as cheap as two
// tails, and exact where their difference would cancel.
constexpr int kShortRange = 32;

bool fromTails(int low, int high, double mean) {
  return mean >= kUniformTailsFrom && (high == kNoEnd || high - low >= kShortRange);
}

// P(low..high | s) from the tails beside the range: their difference where
// the range lies on one side of the mean, one minus both where it holds it.
double tailsSum(int low, int high, double mean) {
  const double above = high == kNoEnd ? 0.0 : poissonUpperTail(high + 1, mean);
  if (static_cast<double>(low) >= mean) return poissonUpperTail(low, mean) - above;
  const double below = poissonLowerTail(low - 1, mean);
  if (high != kNoEnd && static_cast<double>(high) <= mean) {
    return poissonLowerTail(high, mean) - below;
  }
  return (1.0 - below) - above;
}

}  // namespace

double poissonProbability(const CountTables& counts, int n, double mean) {
  return poissonProbability(n, mean, n > 0 ? counts.stirlingError(n) : 0.0);
}

double poissonSeriesSum(const CountTables& counts, int low, int high, double mean) {
  return completed(PoissonSeries(counts, low, high, mean));
}

double poissonSum(const CountTables& counts, int low, int high, double mean) {
  if (fromTails(low, high, mean)) return tailsSum(low, high, mean);
  return poissonSeriesSum(counts, low, high, mean);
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
  // The tails cost the same however close the sum is to cl.
  if (mean >= kUniformTailsFrom) return levelExcess(counts, low, high, mean, cl) < 0.0;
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
  return std::exp((counts.logFactorial(high) - counts.logFactorial(low - 1)) /
                  static_cast<double>(high - low + 1));
}

double levelCrossing(const CountTables& counts, int low, int high, double cl, double accepted,
                     double rejected, double tolerance) {
  return narrowSignChange([&](double s) { return levelExcess(counts, low, high, s, cl); }, accepted,
                          rejected, tolerance,
                          [&](double s) { return sumSlope(counts, low, high, s); })
      .negative;
}

}  // namespace fctable
