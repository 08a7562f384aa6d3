// Per-count constants: logarithms, factorials and Stirling's error.
#include "count_tables.h"

#include <cmath>
#include <stdexcept>

#include "poisson.h"

namespace fctable {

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
    stirlingError_[n] = fctable::stirlingError(static_cast<int>(n));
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
