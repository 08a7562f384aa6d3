// Per-count constants: logarithms, factorials and Stirling's error.
#include "construction.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace fctable {
namespace {

// Below this the series is not yet accurate and the difference is taken in
// extended precision, where lgamma's rounding does not show.
constexpr int kSeriesFrom = 16;

double stirlingErrorOf(int n) {
  if (n == 0) return 0.0;
  if (n < kSeriesFrom) {
    const long double x = n;
    const long double halfLogTwoPi = 0.5L * std::log(2.0L * std::numbers::pi_v<long double>);
    return static_cast<double>(std::lgamma(x + 1.0L) -
                               ((x + 0.5L) * std::log(x) - x + halfLogTwoPi));
  }
  // 1/(12n) - 1/(360n^3) + 1/(1260n^5) - 1/(1680n^7) + 1/(1188n^9); the next
  // term is below 1e-16 from n = 16.
  const double x = n;
  const double square = x * x;
  return (1.0 / 12 -
          (1.0 / 360 - (1.0 / 1260 - (1.0 / 1680 - 1.0 / 1188 / square) / square) / square) /
              square) /
         x;
}

}  // namespace

CountTables::CountTables(int capacity) {
  if (capacity < 2) throw std::invalid_argument("count table capacity below 2");
  const auto size = static_cast<std::size_t>(capacity);
  logN_.resize(size);
  logFactorial_.resize(size);
  inverse_.resize(size);
  stirlingError_.resize(size);
  // log n! from the gamma function: a running sum of logarithms would lose
  // about sqrt(n) ulps, which shows in the limits for large counts.
  for (std::size_t n = 1; n < size; ++n) {
    const double x = static_cast<double>(n);
    logN_[n] = std::log(x);
    logFactorial_[n] = std::lgamma(x + 1.0);
    inverse_[n] = 1.0 / x;
    stirlingError_[n] = stirlingErrorOf(static_cast<int>(n));
  }
}

int CountTables::capacityFor(int maxCount) {
  // The limits of n are found a few counts past n, where the region reaches
  // about n + 2 z sqrt(n) for z of the confidence level; 30 standard
  // deviations cover every level the tool accepts.
  const double n = static_cast<double>(maxCount);
  return static_cast<int>(std::ceil(n + 30.0 * std::sqrt(n + 1.0))) + 64;
}

}  // namespace fctable
