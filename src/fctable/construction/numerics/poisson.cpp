// The accurate Poisson probability.
#include "poisson.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace fctable {
namespace {

// Below this the series of Stirling's error is not yet accurate: the
// difference is taken in extended precision, where lgamma's rounding does
// not show, once for every such count.
constexpr int kSeriesFrom = 16;

const std::array<double, kSeriesFrom>& smallStirlingErrors() {
  static const std::array<double, kSeriesFrom> errors = [] {
    std::array<double, kSeriesFrom> table{};
    const long double halfLogTwoPi = 0.5L * std::log(2.0L * std::numbers::pi_v<long double>);
    for (int n = 1; n < kSeriesFrom; ++n) {
      const long double x = n;
      table[static_cast<std::size_t>(n)] = static_cast<double>(
          std::lgamma(x + 1.0L) - ((x + 0.5L) * std::log(x) - x + halfLogTwoPi));
    }
    return table;
  }();
  return errors;
}

// 1 / (2j + 1): the deviance's series gains two decimals a term (|v| <
// 0.1), so it has converged long before the table ends.
constexpr auto kOddInverse = [] {
  std::array<double, 32> inverse{};
  for (std::size_t j = 0; j < inverse.size(); ++j)
    inverse[j] = 1.0 / static_cast<double>(2 * j + 1);
  return inverse;
}();

}  // namespace

double stirlingError(int n) {
  if (n <= 0) return 0.0;
  if (n < kSeriesFrom) return smallStirlingErrors()[static_cast<std::size_t>(n)];
  // 1/(12n) - 1/(360n^3) + 1/(1260n^5) - 1/(1680n^7) + 1/(1188n^9); the next
  // term is below 1e-16 from n = 16.
  const double x = n;
  const double square = x * x;
  return (1.0 / 12 -
          (1.0 / 360 - (1.0 / 1260 - (1.0 / 1680 - 1.0 / 1188 / square) / square) / square) /
              square) /
         x;
}

double poissonDeviance(double n, double s) {
  if (n == 0.0) return s;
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

double poissonProbability(int n, double mean, double stirlingErrorOfN) {
  if (n < 0) return 0.0;
  if (mean <= 0.0) return n == 0 ? 1.0 : 0.0;
  if (n == 0) return std::exp(-mean);
  const double x = static_cast<double>(n);
  return std::exp(-stirlingErrorOfN - poissonDeviance(x, mean)) /
         std::sqrt(2.0 * std::numbers::pi * x);
}

double poissonProbability(int n, double mean) {
  return poissonProbability(n, mean, stirlingError(n));
}

double logPoissonProbability(int n, double mean) {
  if (n < 0) return -std::numeric_limits<double>::infinity();
  if (mean <= 0.0) return n == 0 ? 0.0 : -std::numeric_limits<double>::infinity();
  if (n == 0) return -mean;
  const double x = static_cast<double>(n);
  return -stirlingError(n) - poissonDeviance(x, mean) - 0.5 * std::log(2.0 * std::numbers::pi * x);
}

}  // namespace fctable
