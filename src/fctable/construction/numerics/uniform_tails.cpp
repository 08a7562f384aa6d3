// Poisson tails at large means from Temme's uniform asymptotic expansion of
// the incomplete gamma function.
#include "uniform_tails.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace fctable {
namespace {

// The powers of 1/a kept (c_0 .. c_7) and the terms of c_0's series; c_k
// keeps kDegree - 2k terms, its n-th coefficient coming from the (n+2)-th of
// c_{k-1}.
constexpr std::size_t kOrders = 8;
constexpr std::size_t kDegree = 34;

// The series of c_0 = 1/(lambda - 1) - 1/eta: -1/3, 1/12, -2/135, 1/864,
// 1/2835, -139/777600, ..., worked out in exact rational arithmetic (eta as
// a series in lambda - 1, reverted) and rounded to 21 digits. In extended
// precision the reversion itself would lose the later ones, which fall to
// 1e-20 from sums of terms near 1.
constexpr std::array<long double, kDegree> kFirstSeries = {
    -3.33333333333333333333e-1L, 8.33333333333333333333e-2L, -1.48148148148148148148e-2L,
    1.15740740740740740741e-3L, 3.52733686067019400353e-4L, -1.787551440329218107e-4L,
    3.9192631785224377817e-5L, -2.18544851067999216147e-6L, -1.8540622107151599607e-6L,
    8.29671134095308600502e-7L, -1.76659527368260793044e-7L, 6.70785354340149858037e-9L,
    1.02618097842403080426e-8L, -4.38203601845335318655e-9L, 9.14769958223679023418e-10L,
    -2.55141939949462497669e-11L, -5.83077213255042506746e-11L, 2.43619480206674162437e-11L,
    -5.02766928011417558909e-12L, 1.10043920319561347708e-13L, 3.37176326240098537883e-13L,
    -1.39238872241816206592e-13L, 2.8534893807047443204e-14L, -5.13911183424257261899e-16L,
    -1.97522882943494428354e-15L, 8.09952115670456133407e-16L, -1.65225312163981618192e-16L,
    2.53054300974788842327e-18L, 1.16869397385595765888e-17L, -4.77003704982048475822e-18L,
    9.69912605905623712421e-19L, -1.29325655380381750104e-20L, -6.96923025318569338053e-20L,
    2.83514543217693659992e-20L,
};

// Stirling's coefficients g_1 .. g_7 of the gamma function, Gamma(a) ~
// sqrt(2 pi / a) (a/e)^a sum_k g_k a^-k.
constexpr std::array<long double, kOrders> kStirling = {
    1.0L,           1.0L / 12.0L,           1.0L / 288.0L,
    -139.0L / 51840.0L,         -571.0L / 2488320.0L,
    163879.0L / 209018880.0L,   5246819.0L / 75246796800.0L,
    -534703531.0L / 902961561600.0L};

using Coefficients = std::array<std::array<long double, kDegree>, kOrders>;

// c_k = c_{k-1}'(eta) / eta + (-1)^k g_k (c_0 + 1/eta), the 1/eta terms
// cancelling: d_kn = (n + 2) d_{k-1,n+2} + (-1)^k g_k d_0n.
Coefficients computeCoefficients() {
  Coefficients d{};
  d[0] = kFirstSeries;
  for (std::size_t k = 1; k < kOrders; ++k) {
    const long double g = (k % 2 == 0 ? 1.0L : -1.0L) * kStirling[k];
    for (std::size_t n = 0; n + 2 * k < kDegree; ++n) {
      d[k][n] = static_cast<long double>(n + 2) * d[k - 1][n + 2] + g * d[0][n];
    }
  }
  return d;
}

const Coefficients& coefficients() {
  static const Coefficients table = computeCoefficients();
  return table;
}

// Beyond this deviance exp(-D) and the erfc term are below the least double.
constexpr long double kNegligibleDeviance = 746.0L;

// The Poisson deviance a log(a/s) + s - a in extended precision: its
// absolute error is the tail's relative one.
long double deviance(long double a, long double mean) {
  const long double d = a - mean;
  const long double v = d / (a + mean);
  if (std::abs(v) >= 0.1L) return a * std::log(a / mean) - d;
  // d v + 2 a sum_j v^(2j+1) / (2j + 1), without the cancellation.
  const long double v2 = v * v;
  long double sum = d * v;
  long double term = 2.0L * a * v;
  for (int j = 1; j < 64; ++j) {
    term *= v2;
    const long double next = sum + term / (2 * j + 1);
    if (next == sum) break;
    sum = next;
  }
  return sum;
}

// sum_k c_k(eta) a^-k, to an ulp of its size. The series of c_k converge for
// |eta| < 2 sqrt(pi), their terms falling about as (|eta| / 3.5)^n; a power
// of 1/a is kept while it can matter against c_0, about -1/3, and the
// coefficients of c_k, below 1e-2 from k = 1.
long double expansionSum(long double a, long double eta) {
  const Coefficients& d = coefficients();
  const long double ratio = std::abs(eta) / 3.5L;
  std::size_t terms = kDegree;
  if (ratio < 0.25L) {
    terms = ratio > 0.0L ? static_cast<std::size_t>(-20.0L / std::log10(ratio)) + 2 : 1;
  }
  long double sum = 0.0L;
  long double scale = 1.0L;
  for (std::size_t k = 0; k < kOrders && scale > 1e-18L; ++k) {
    long double c = 0.0L;
    for (std::size_t n = std::min(terms, kDegree - 2 * k); n-- > 0;) c = c * eta + d[k][n];
    sum += c * scale;
    scale /= a;
  }
  return sum;
}

// Q(a, s) when `upperGamma`, P(a, s) otherwise, for a >= 1, in extended
// precision and rounded once.
double regularizedGamma(double count, double mean, bool upperGamma) {
  const long double a = count;
  const long double d = deviance(a, mean);
  if (d > kNegligibleDeviance) {
    // Q is 0 where s lies above a, 1 below; P the other way round.
    return (mean > count) == upperGamma ? 0.0 : 1.0;
  }
  const long double y = std::copysign(std::sqrt(d), mean - a);
  const long double eta = y * std::sqrt(2.0L / a);
  const long double correction = std::exp(-d) /
                                 std::sqrt(2.0L * std::numbers::pi_v<long double> * a) *
                                 expansionSum(a, eta);
  return static_cast<double>(upperGamma ? 0.5L * std::erfc(y) + correction
                                        : 0.5L * std::erfc(-y) - correction);
}

}  // namespace

double poissonLowerTail(int k, double mean) {
  if (k < 0) return 0.0;
  return regularizedGamma(static_cast<double>(k) + 1.0, mean, true);
}

double poissonUpperTail(int k, double mean) {
  if (k <= 0) return 1.0;
  return regularizedGamma(static_cast<double>(k), mean, false);
}

double uniformCoefficient(int k, int n) {
  return static_cast<double>(coefficients()[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)]);
}

}  // namespace fctable
