// The slow reference for intervals with uncertainties: q(n|s) by nested
// Gauss-Legendre quadrature over the efficiency and the background, the
// region by ranking every count, the intervals by a fine scan in s with
// bisection at every change of acceptance.
#include "uncertainty_reference.h"

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace fctable::reference {

namespace {

// A normal density is cut where it falls below 1e-16 of its peak.
const double kCut = std::sqrt(2.0 * 16.0 * std::log(10.0));

// Counts whose total probability beyond the last one is below this are dropped.
constexpr double kTail = 1e-12;

// Contributions of a node pair to q(m|s) below this are left out (and pairs
// whose weight is below it altogether).
constexpr double kNegligibleContribution = 1e-20;

// The scan step in s, and the width to which each change of acceptance is bisected.
constexpr double kScanStep = 0.01;
constexpr double kEdgeWidth = 1e-7;

double poisson(int n, double mean) {
  if (mean <= 0.0) return n == 0 ? 1.0 : 0.0;
  return std::exp(n * std::log(mean) - mean - std::lgamma(n + 1.0));
}

// Gauss-Legendre points and weights on [-1, 1].
template <unsigned N>
void legendreRule(std::vector<double>& points, std::vector<double>& weights) {
  using Rule = boost::math::quadrature::gauss<double, N>;
  const auto& abscissa = Rule::abscissa();
  const auto& weight = Rule::weights();
  for (std::size_t i = 0; i < abscissa.size(); ++i) {
    points.push_back(abscissa[i]);
    weights.push_back(weight[i]);
    if (abscissa[i] != 0.0) {
      points.push_back(-abscissa[i]);
      weights.push_back(weight[i]);
    }
  }
}

void legendreRule(int nodes, std::vector<double>& points, std::vector<double>& weights) {
  switch (nodes) {
    case 32: return legendreRule<32>(points, weights);
    case 48: return legendreRule<48>(points, weights);
    case 64: return legendreRule<64>(points, weights);
    case 96: return legendreRule<96>(points, weights);
    case 128: return legendreRule<128>(points, weights);
    default:
      throw std::invalid_argument("unsupported number of quadrature nodes: " +
                                  std::to_string(nodes));
  }
}

// Bounds on the inputs, and on the Poisson means, that keep every count well inside int.
constexpr double kLargestValue = 1e6;
constexpr double kLargestWidth = 10.0;
constexpr double kLargestMean = 1e7;
constexpr int kLargestCount = 100000;

void requireFinite(double value, const char* name) {
  if (!std::isfinite(value)) throw std::invalid_argument(std::string(name) + " is not finite");
}

void validate(const UncertainCase& c) {
  requireFinite(c.background, "background");
  requireFinite(c.efficiencyWidth, "efficiency width");
  requireFinite(c.backgroundWidth, "background width");
  requireFinite(c.efficiency, "efficiency");
  requireFinite(c.cl, "confidence level");
  if (c.background < 0.0 || c.background > kLargestValue) {
    throw std::invalid_argument("background not in [0, 1e6]");
  }
  if (c.efficiencyWidth < 0.0 || c.efficiencyWidth > kLargestWidth) {
    throw std::invalid_argument("efficiency width not in [0, 10]");
  }
  if (c.backgroundWidth < 0.0 || c.backgroundWidth > kLargestWidth) {
    throw std::invalid_argument("background width not in [0, 10]");
  }
  if (c.efficiency <= 0.0 || c.efficiency > kLargestValue) {
    throw std::invalid_argument("efficiency not in (0, 1e6]");
  }
  if (!(c.cl > 0.0 && c.cl < 1.0)) throw std::invalid_argument("confidence level not in (0, 1)");
}

void validateSignal(double s) {
  if (!(s >= 0.0 && s <= kLargestValue)) throw std::invalid_argument("signal not in [0, 1e6]");
}

}  // namespace

UncertainReference::UncertainReference(const UncertainCase& uncertainCase, int nodes)
    : case_(uncertainCase) {
  validate(case_);
  std::vector<double> points;
  std::vector<double> weights;
  legendreRule(nodes, points, weights);

  // Nodes of one density: its value at each Gauss-Legendre point of the
  // range kept, and the rule's weight times the density there.
  const auto densityNodes = [&](double nominal, double width) {
    std::vector<Node> result;
    if (width == 0.0 || nominal == 0.0) {
      result.push_back({nominal, 1.0});
      return result;
    }
    if (case_.shape == Shape::Gauss) {
      const double sigma = width * nominal;
      const double from = std::max(0.0, nominal - kCut * sigma);
      const double to = nominal + kCut * sigma;
      const double mid = 0.5 * (from + to);
      const double half = 0.5 * (to - from);
      // The mass of the normal above zero, which the truncation renormalises by.
      const double above = 0.5 * std::erfc(-nominal / (sigma * std::sqrt(2.0)));
      for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = mid + half * points[i];
        const double z = (x - nominal) / sigma;
        const double density =
            std::exp(-0.5 * z * z) / (sigma * std::sqrt(2.0 * std::numbers::pi) * above);
        result.push_back({x, half * weights[i] * density});
      }
    } else {
      // Integrated over y = log(value), where the density is normal.
      const double sigmaLog = std::sqrt(std::log1p(width * width));
      const double muLog = std::log(nominal) - 0.5 * sigmaLog * sigmaLog;
      const double half = kCut * sigmaLog;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const double y = muLog + half * points[i];
        const double z = (y - muLog) / sigmaLog;
        const double density =
            std::exp(-0.5 * z * z) / (sigmaLog * std::sqrt(2.0 * std::numbers::pi));
        result.push_back({std::exp(y), half * weights[i] * density});
      }
    }
    return result;
  };
  efficiencyNodes_ = densityNodes(case_.efficiency, case_.efficiencyWidth);
  backgroundNodes_ = densityNodes(case_.background, case_.backgroundWidth);
}

double UncertainReference::likelihood(int n, double s) const {
  if (n < 0) throw std::invalid_argument("negative count");
  validateSignal(s);
  const double logFactorial = std::lgamma(n + 1.0);
  double sum = 0.0;
  for (const Node& e : efficiencyNodes_) {
    for (const Node& c : backgroundNodes_) {
      const double weight = e.weight * c.weight;
      if (weight < kNegligibleContribution) continue;
      const double mean = e.value * s + c.value;
      if (mean <= 0.0) {
        if (n == 0) sum += weight;
        continue;
      }
      sum += weight * std::exp(n * std::log(mean) - mean - logFactorial);
    }
  }
  return sum;
}

std::vector<double> UncertainReference::likelihoods(double s, int minCount) const {
  if (minCount < 0) throw std::invalid_argument("negative count");
  validateSignal(s);
  double largestMean = 0.0;
  for (const Node& e : efficiencyNodes_) {
    for (const Node& c : backgroundNodes_) {
      largestMean = std::max(largestMean, e.value * s + c.value);
    }
  }
  if (largestMean > kLargestMean || minCount > kLargestMean) {
    throw std::invalid_argument("Poisson mean or count too large for the reference");
  }
  const int top =
      minCount + static_cast<int>(std::ceil(largestMean + 10.0 * std::sqrt(largestMean) + 20.0));
  std::vector<double> q(static_cast<std::size_t>(top) + 1, 0.0);
  std::vector<double> logFactorial(q.size());
  for (std::size_t m = 0; m < q.size(); ++m) {
    logFactorial[m] = std::lgamma(static_cast<double>(m) + 1.0);
  }
  for (const Node& e : efficiencyNodes_) {
    for (const Node& c : backgroundNodes_) {
      const double mean = e.value * s + c.value;
      const double weight = e.weight * c.weight;
      if (weight < kNegligibleContribution) continue;
      if (mean <= 0.0) {
        q[0] += weight;
        continue;
      }
      // From the mode outwards, each term following from its neighbour, as
      // long as the contributions are not negligible.
      const double smallest = kNegligibleContribution / weight;
      const int mode = static_cast<int>(mean);
      const double atMode = std::exp(mode * std::log(mean) - mean -
                                     logFactorial[static_cast<std::size_t>(mode)]);
      double p = atMode;
      for (int m = mode; m <= top && p >= smallest; ++m) {
        q[static_cast<std::size_t>(m)] += weight * p;
        p *= mean / (m + 1.0);
      }
      p = atMode * mode / mean;
      for (int m = mode - 1; m >= 0 && p >= smallest; --m) {
        q[static_cast<std::size_t>(m)] += weight * p;
        p *= m / mean;
      }
    }
  }
  int last = top;
  double tail = 0.0;
  while (last > minCount && tail + q[static_cast<std::size_t>(last)] < kTail) {
    tail += q[static_cast<std::size_t>(last)];
    --last;
  }
  q.resize(static_cast<std::size_t>(last) + 1);
  return q;
}

double UncertainReference::maximumLikelihood(int n) const {
  // A scan at a quarter of the likelihood's width in s, then a golden-section
  // search between the neighbours of the best point of the scan.
  const double step = 0.25 * std::sqrt(n + 1.0) / case_.efficiency;
  const double end = (3.0 * n + 20.0) / case_.efficiency;
  int best = 0;
  double bestValue = likelihood(n, 0.0);
  for (int k = 1; k * step <= end; ++k) {
    const double value = likelihood(n, k * step);
    if (value > bestValue) {
      best = k;
      bestValue = value;
    }
  }
  double a = std::max(0.0, (best - 1) * step);
  double b = (best + 1) * step;
  const double shrink = 0.5 * (std::sqrt(5.0) - 1.0);
  double x1 = b - shrink * (b - a);
  double x2 = a + shrink * (b - a);
  double f1 = likelihood(n, x1);
  double f2 = likelihood(n, x2);
  // The maximum is flat: s to 1e-7 gives it to far better than 1e-12.
  while (b - a > 1e-7 * (1.0 + b)) {
    if (f1 < f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + shrink * (b - a);
      f2 = likelihood(n, x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - shrink * (b - a);
      f1 = likelihood(n, x1);
    }
  }
  return std::max({bestValue, f1, f2});
}

double UncertainReference::denominator(int n) {
  if (n < 0) throw std::invalid_argument("negative count");
  if (case_.ordering == Ordering::Hill) {
    return poisson(n, std::max(static_cast<double>(n), case_.background));
  }
  const auto index = static_cast<std::size_t>(n);
  if (conradDenominators_.size() <= index) {
    conradDenominators_.resize(index + 1, std::numeric_limits<double>::quiet_NaN());
  }
  if (std::isnan(conradDenominators_[index])) conradDenominators_[index] = maximumLikelihood(n);
  return conradDenominators_[index];
}

std::vector<bool> UncertainReference::acceptance(double s, int minCount,
                                                 std::vector<double>* ratios,
                                                 double* smallestAcceptedRatio) {
  const std::vector<double> q = likelihoods(s, minCount);
  std::vector<double> ratio(q.size());
  for (std::size_t m = 0; m < q.size(); ++m) {
    const double d = denominator(static_cast<int>(m));
    ratio[m] = d > 0.0 ? q[m] / d : 0.0;
  }
  std::vector<std::size_t> order(q.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Decreasing ratio; the stable sort keeps the lower count first on a tie.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return ratio[x] > ratio[y]; });
  std::vector<bool> accepted(q.size(), false);
  double before = 0.0;
  double smallest = std::numeric_limits<double>::infinity();
  for (const std::size_t m : order) {
    if (before >= case_.cl) break;
    accepted[m] = true;
    smallest = std::min(smallest, ratio[m]);
    before += q[m];
  }
  if (ratios != nullptr) *ratios = ratio;
  if (smallestAcceptedRatio != nullptr) *smallestAcceptedRatio = smallest;
  return accepted;
}

std::vector<int> UncertainReference::region(double s) {
  validateSignal(s);
  const std::vector<bool> accepted = acceptance(s, 0);
  std::vector<int> counts;
  for (std::size_t m = 0; m < accepted.size(); ++m) {
    if (accepted[m]) counts.push_back(static_cast<int>(m));
  }
  return counts;
}

std::vector<ReferenceInterval> UncertainReference::intervals(int maxCount) {
  if (maxCount < 0 || maxCount > kLargestCount) {
    throw std::invalid_argument("count not in [0, 1e5]");
  }
  const auto counts = static_cast<std::size_t>(maxCount) + 1;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> lower(counts, nan);
  std::vector<double> upper(counts, nan);

  // The first s of [a, b] at which n's acceptance differs from that at a, to kEdgeWidth:
  // returned as the last point like a and the first point unlike it.
  const auto bisect = [&](int n, double a, double b, bool atA) {
    while (b - a > kEdgeWidth) {
      const double mid = 0.5 * (a + b);
      if (acceptance(mid, n)[static_cast<std::size_t>(n)] == atA) {
        a = mid;
      } else {
        b = mid;
      }
    }
    return std::pair{a, b};
  };

  // The scan stops past the last acceptance by max(3, a quarter of it), once
  // every n is rejected with its ratio below half the smallest accepted ratio;
  // it gives up far beyond any plausible limit.
  const double giveUp = 10.0 * (maxCount + case_.background + 10.0) / case_.efficiency;
  std::vector<bool> previous;
  double lastAccepted = 0.0;
  for (long k = 0;; ++k) {
    const double s = static_cast<double>(k) * kScanStep;
    if (s > giveUp) {
      throw std::runtime_error("reference scan did not settle by s = " + std::to_string(giveUp));
    }
    std::vector<double> ratio;
    double smallest = 0.0;
    std::vector<bool> accepted = acceptance(s, maxCount, &ratio, &smallest);
    bool anyAccepted = false;
    bool allSeen = true;
    double largestRatio = 0.0;
    for (std::size_t n = 0; n < counts; ++n) {
      const int count = static_cast<int>(n);
      if (accepted[n]) {
        anyAccepted = true;
        if (k == 0) lower[n] = 0.0;
        upper[n] = s;
      }
      if (k > 0 && accepted[n] != previous[n]) {
        const auto [like, unlike] = bisect(count, s - kScanStep, s, previous[n]);
        if (accepted[n]) {
          if (std::isnan(lower[n])) lower[n] = unlike;
        } else {
          upper[n] = like;
        }
      }
      if (std::isnan(lower[n])) allSeen = false;
      largestRatio = std::max(largestRatio, ratio[n]);
    }
    if (anyAccepted) lastAccepted = s;
    if (!anyAccepted && allSeen && s >= lastAccepted + std::max(3.0, 0.25 * lastAccepted) &&
        largestRatio * 2.0 < smallest) {
      break;
    }
    accepted.resize(counts);
    previous = std::move(accepted);
  }

  std::vector<ReferenceInterval> result;
  for (std::size_t n = 0; n < counts; ++n) {
    result.push_back({static_cast<int>(n), lower[n], upper[n]});
  }
  return result;
}

double averagedLikelihood(const UncertainCase& uncertainCase, int n, double s) {
  return UncertainReference(uncertainCase).likelihood(n, s);
}

std::vector<ReferenceInterval> referenceIntervals(const UncertainCase& uncertainCase,
                                                  int maxCount) {
  return UncertainReference(uncertainCase).intervals(maxCount);
}

std::vector<int> referenceRegion(const UncertainCase& uncertainCase, double s) {
  return UncertainReference(uncertainCase).region(s);
}

}  // namespace fctable::reference
