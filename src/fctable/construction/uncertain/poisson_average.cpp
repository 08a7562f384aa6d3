// Rows of Poisson probabilities averaged over a nuisance density by
// adaptive Gauss-Kronrod quadrature.
#include "poisson_average.h"

#include <algorithm>
#include <array>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "poisson.h"

namespace fctable {
namespace {

// The Kronrod nodes on [-1, 1] with their Kronrod weights and the weights
// of the Gauss rule of half as many points they extend (0 off its nodes).
template <std::size_t Points>
struct KronrodRule {
  std::array<double, Points> node;
  std::array<double, Points> kronrod;
  std::array<double, Points> gauss;
};

template <std::size_t Points>
KronrodRule<Points> makeRule() {
  using Kronrod = boost::math::quadrature::gauss_kronrod<double, Points>;
  using Gauss = boost::math::quadrature::gauss<double, Points / 2>;
  const auto& x = Kronrod::abscissa();  // 0 and the positive nodes
  const auto& w = Kronrod::weights();
  // Gauss rules of an even number of points, whose nodes are the odd
  // ones: 0 is not one of them.
  static_assert((Points / 2) % 2 == 0);
  KronrodRule<Points> rule{};
  std::size_t i = 0;
  rule.node[i] = 0.0;
  rule.kronrod[i] = w[0];
  rule.gauss[i] = 0.0;
  ++i;
  for (std::size_t j = 1; j < x.size(); ++j) {
    const double g = j % 2 == 1 ? Gauss::weights()[j / 2] : 0.0;
    for (const double sign : {-1.0, 1.0}) {
      rule.node[i] = sign * x[j];
      rule.kronrod[i] = w[j];
      rule.gauss[i] = g;
      ++i;
    }
  }
  return rule;
}

template <std::size_t Points>
const KronrodRule<Points>& kronrodRule() {
  static const KronrodRule<Points> rule = makeRule<Points>();
  return rule;
}

// A panel of the range, with its Kronrod sums and |Kronrod - Gauss| for the
// counts low .. high-1, the only ones any of its nodes reaches.
struct Panel {
  double from;
  double to;
  int low = 0;
  int high = 0;
  std::vector<double> sum;
  std::vector<double> error;
};

// A node's term smaller than this adds nothing a tolerance could see.
constexpr double kUnseen = 1e-25;
// A Poisson probability below this is left out of a row, and of the
// convolution of one count with the background's row: a few hundred such
// terms add less than 1e-19, no sum the construction compares could show
// them, and the averaged likelihood's absolute tolerance is 1e-17.
constexpr double kNegligibleTerm = 1e-22;

// P(k | mean) for the counts k = *low .. *high - 1 of from .. count-1
// around the mode (the nearest of them to it) where it is at least
// `floor`, into row[k]; the rest of `row` is left as it was. An empty run
// (low = high) when even that count is below it.
void poissonRun(double mean, int from, int count, double floor, double* row, int* low,
                int* high) {
  if (!(mean > 0.0)) {
    *low = *high = from;
    if (from == 0 && floor <= 1.0) {
      row[0] = 1.0;
      *high = 1;
    }
    return;
  }
  const int mode = static_cast<int>(
      std::clamp(std::floor(mean), static_cast<double>(from), static_cast<double>(count - 1)));
  const double peak = poissonProbability(mode, mean);
  if (peak < floor) {
    *low = *high = mode;
    return;
  }
  row[mode] = peak;
  int k = mode + 1;
  for (double p = peak; k < count; ++k) {
    p *= mean / static_cast<double>(k);
    if (p < floor) break;
    row[k] = p;
  }
  *high = k;
  k = mode - 1;
  for (double p = peak; k >= from; --k) {
    p *= static_cast<double>(k + 1) / mean;
    if (p < floor) break;
    row[k] = p;
  }
  *low = k + 1;
}

// Room for a row of every count, reused by every panel: the Poisson run of
// a node, and the Kronrod and Gauss sums of a panel (kept zero outside the
// counts a panel touches).
struct Scratch {
  explicit Scratch(std::size_t size) : row(size), kronrod(size, 0.0), gauss(size, 0.0) {}
  std::vector<double> row;
  std::vector<double> kronrod;
  std::vector<double> gauss;
};

// Fills the panel's sums. A node's terms below kUnseen are left out.
void integratePanel(const NuisanceDensity& density, double scale, int count, Panel& panel,
                    Scratch& scratch) {
  const auto& rule = kronrodRule<61>();
  const double half = 0.5 * (panel.to - panel.from);
  const double middle = 0.5 * (panel.to + panel.from);
  panel.low = count;
  panel.high = 0;
  for (std::size_t i = 0; i < rule.node.size(); ++i) {
    const double x = middle + half * rule.node[i];
    const double weight = half * density.density(x);
    const double kronrod = weight * rule.kronrod[i];
    if (!(kronrod > 0.0)) continue;
    const double gauss = weight * rule.gauss[i];
    int low = 0;
    int high = 0;
    poissonRun(scale * density.value(x), 0, count, kUnseen / kronrod, scratch.row.data(), &low,
               &high);
    if (low >= high) continue;
    panel.low = std::min(panel.low, low);
    panel.high = std::max(panel.high, high);
    // Every count on its own: the loops vectorise. Half the nodes are the
    // Kronrod rule's alone, with no Gauss weight to add.
    const double* row = scratch.row.data();
    double* kronrodSum = scratch.kronrod.data();
#pragma omp simd
    for (int k = low; k < high; ++k) kronrodSum[k] += kronrod * row[k];
    if (gauss != 0.0) {
      double* gaussSum = scratch.gauss.data();
#pragma omp simd
      for (int k = low; k < high; ++k) gaussSum[k] += gauss * row[k];
    }
  }
  if (panel.low >= panel.high) panel.low = panel.high = 0;
  const auto size = static_cast<std::size_t>(panel.high - panel.low);
  panel.sum.resize(size);
  panel.error.resize(size);
  for (std::size_t k = 0; k < size; ++k) {
    const std::size_t at = k + static_cast<std::size_t>(panel.low);
    panel.sum[k] = scratch.kronrod[at];
    panel.error[k] = std::abs(scratch.kronrod[at] - scratch.gauss[at]);
    scratch.kronrod[at] = 0.0;
    scratch.gauss[at] = 0.0;
  }
}

}  // namespace

std::vector<double> poissonRow(double mean, int count) {
  std::vector<double> row(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  int low = 0;
  int high = 0;
  if (count > 0) poissonRun(mean, 0, count, kNegligibleTerm, row.data(), &low, &high);
  return row;
}

std::vector<double> averagedPoissonRow(const NuisanceDensity& density, double scale, int count) {
  const auto size = static_cast<std::size_t>(count);
  Scratch scratch(size);
  std::vector<double> total(size, 0.0);
  auto addTo = [&](const Panel& panel, double sign) {
    for (int k = panel.low; k < panel.high; ++k) {
      total[static_cast<std::size_t>(k)] += sign * panel.sum[static_cast<std::size_t>(k - panel.low)];
    }
  };
  std::vector<Panel> panels;
  auto add = [&](double from, double to) {
    Panel panel{from, to, 0, 0, {}, {}};
    integratePanel(density, scale, count, panel, scratch);
    addTo(panel, 1.0);
    panels.push_back(std::move(panel));
  };

  constexpr int kFirstPanels = 2;
  const double step = (density.to - density.from) / kFirstPanels;
  for (int p = 0; p < kFirstPanels; ++p) {
    const double from = density.from + step * p;
    add(from, p + 1 == kFirstPanels ? density.to : from + step);
  }
  for (;;) {
    // Each panel's share of the tolerance used, at its worst count; when
    // the shares sum to at most 1 every count is within its tolerance.
    double used = 0.0;
    double worst = -1.0;
    std::size_t worstPanel = 0;
    for (std::size_t p = 0; p < panels.size(); ++p) {
      const Panel& panel = panels[p];
      double share = 0.0;
      for (int k = panel.low; k < panel.high; ++k) {
        const double tolerance =
            kRelativeTolerance * std::abs(total[static_cast<std::size_t>(k)]) + kAbsoluteTolerance;
        share = std::max(share, panel.error[static_cast<std::size_t>(k - panel.low)] / tolerance);
      }
      used += share;
      if (share > worst) {
        worst = share;
        worstPanel = p;
      }
    }
    if (used <= 1.0) break;
    if (static_cast<int>(panels.size()) >= kMaxPanels) {
      throw std::runtime_error("the average over an uncertainty did not converge");
    }
    Panel split = std::move(panels[worstPanel]);
    panels[worstPanel] = std::move(panels.back());
    panels.pop_back();
    addTo(split, -1.0);
    const double middle = 0.5 * (split.from + split.to);
    add(split.from, middle);
    add(middle, split.to);
  }
  // The running total carries the rounding of the panels taken out: the
  // row is summed afresh from the panels kept.
  std::fill(total.begin(), total.end(), 0.0);
  for (const Panel& panel : panels) addTo(panel, 1.0);
  return total;
}

namespace {

// g_{n-2}, g_{n-1} and g_n at signal mean m: a Poisson run of m (its terms
// below kNegligibleTerm left out) against the background's row, reversed.
std::array<double, 3> convolvedAt(double m, int n, const PaddedRow& background,
                                  std::vector<double>& run) {
  // g_{n-c} takes B(n - c - k): each term where that index lies in the row,
  // so the run is wanted from k = n - size - 1 on only.
  const auto size = static_cast<int>(background.size());
  int first = 0;
  int last = 0;
  poissonRun(m, std::max(0, n - size - 1), n + 1, kNegligibleTerm, run.data(), &first, &last);
  // In k's order, as every sum takes its terms. The indices n - c - k run
  // from -2 to size + 1, within the row's padding: a term past an end reads
  // a zero and adds +0, which leaves a sum of non-negative terms as it was.
  static_assert(PaddedRow::kPad >= 2);
  double g0 = 0.0;
  double g1 = 0.0;
  double g2 = 0.0;
  const double* row = background.origin();
  for (int k = first; k < last; ++k) {
    const double p = run[static_cast<std::size_t>(k)];
    const double* at = row + (n - k);
    g2 += p * at[0];
    g1 += p * at[-1];
    g0 += p * at[-2];
  }
  return {g0, g1, g2};
}

// What one efficiency contributes: the value, slope and curvature and the
// positive parts of the latter two.
using CountTerms = std::array<double, 5>;

CountTerms termsAt(double e, double weight, double s, int n, const PaddedRow& background,
                   std::vector<double>& run) {
  const std::array<double, 3> g = convolvedAt(e * s, n, background, run);
  return {weight * g[2], weight * e * (g[1] - g[2]), weight * e * e * (g[0] - 2.0 * g[1] + g[2]),
          weight * e * (g[1] + g[2]), weight * e * e * (g[0] + 2.0 * g[1] + g[2])};
}

struct CountPanel {
  double from;
  double to;
  bool tail;  // integrated with 21 points, not 61
  CountTerms sum;
  CountTerms error;
};

// One panel of the efficiency's range by the Kronrod rule of `Points`.
template <std::size_t Points>
CountPanel countPanel(const NuisanceDensity& efficiency, double s, int n,
                      const PaddedRow& background, std::vector<double>& run, double from,
                      double to) {
  const KronrodRule<Points>& rule = kronrodRule<Points>();
  const double half = 0.5 * (to - from);
  const double middle = 0.5 * (to + from);
  CountPanel panel{from, to, Points == 21, {}, {}};
  CountTerms gauss{};
  for (std::size_t i = 0; i < rule.node.size(); ++i) {
    const double x = middle + half * rule.node[i];
    const CountTerms terms =
        termsAt(efficiency.value(x), half * efficiency.density(x), s, n, background, run);
    for (std::size_t t = 0; t < terms.size(); ++t) {
      panel.sum[t] += rule.kronrod[i] * terms[t];
      gauss[t] += rule.gauss[i] * terms[t];
    }
  }
  for (std::size_t t = 0; t < gauss.size(); ++t) panel.error[t] = std::abs(panel.sum[t] - gauss[t]);
  return panel;
}

}  // namespace

CountAverage averagedCount(const NuisanceDensity* efficiency, double knownEfficiency, double s,
                           int n, const PaddedRow& background) {
  std::vector<double> run(static_cast<std::size_t>(n) + 1);
  if (efficiency == nullptr) {
    const CountTerms terms = termsAt(knownEfficiency, 1.0, s, n, background, run);
    return {terms[0], terms[1], terms[2]};
  }
  // The tails, where the density holds little of the whole, by 21 points;
  // the bulk by 61, whose Gauss rule of 30 is itself so close on a smooth
  // integrand that the bulk is rarely halved.
  auto integrate = [&](double from, double to, bool tail) {
    return tail ? countPanel<21>(*efficiency, s, n, background, run, from, to)
                : countPanel<61>(*efficiency, s, n, background, run, from, to);
  };
  // The bulk within 4 standard deviations, and each tail: a smooth g needs
  // no more.
  std::vector<CountPanel> panels;
  const double low = std::max(efficiency->from, efficiency->centre - 4.0 * efficiency->width);
  const double high = std::min(efficiency->to, efficiency->centre + 4.0 * efficiency->width);
  if (efficiency->from < low) panels.push_back(integrate(efficiency->from, low, true));
  panels.push_back(integrate(low, high, false));
  if (high < efficiency->to) panels.push_back(integrate(high, efficiency->to, true));
  for (;;) {
    CountTerms total{};
    CountTerms error{};
    for (const CountPanel& panel : panels) {
      for (std::size_t t = 0; t < total.size(); ++t) {
        total[t] += panel.sum[t];
        error[t] += panel.error[t];
      }
    }
    // The slope is held to its positive parts; the curvature only steers
    // a search for where the slope vanishes, which needs no more.
    auto within = [&](std::size_t t, double scale) {
      return error[t] <= kRelativeTolerance * scale + kAbsoluteTolerance;
    };
    if (within(0, total[0]) && within(1, total[3])) return {total[0], total[1], total[2]};
    if (static_cast<int>(panels.size()) >= kMaxPanels) {
      throw std::runtime_error("the average over an uncertainty did not converge");
    }
    // Halve the panel with the largest share of the errors.
    auto share = [&](const CountPanel& panel) {
      return panel.error[0] / (total[0] + kAbsoluteTolerance) +
             panel.error[1] / (total[3] + kAbsoluteTolerance);
    };
    const auto worst = std::max_element(
        panels.begin(), panels.end(),
        [&](const CountPanel& a, const CountPanel& b) { return share(a) < share(b); });
    const double from = worst->from;
    const double to = worst->to;
    const bool tail = worst->tail;
    const double middle = 0.5 * (from + to);
    *worst = integrate(from, middle, tail);
    panels.push_back(integrate(middle, to, tail));
  }
}

}  // namespace fctable
