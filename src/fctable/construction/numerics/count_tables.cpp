// Per-count constants: logarithms, factorials and Stirling's error.
#include "count_tables.h"

#include <algorithm>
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
  for (int n = 1; n < capacity; ++n) {
    logN_[index(n)] = computedLogN(n);
    logFactorial_[index(n)] = computedLogFactorial(n);
    inverse_[index(n)] = computedInverse(n);
    stirlingError_[index(n)] = computedStirlingError(n);
  }
}

double CountTables::computedLogN(int n) { return std::log(static_cast<double>(n)); }

// From the gamma function: a running sum of logarithms would lose about
// sqrt(n) ulps, which shows in the limits for large counts.
double CountTables::computedLogFactorial(int n) {
  return std::lgamma(static_cast<double>(n) + 1.0);
}

double CountTables::computedInverse(int n) { return 1.0 / static_cast<double>(n); }

double CountTables::computedStirlingError(int n) { return fctable::stirlingError(n); }

int CountTables::capacityFor(int maxCount) {
  // The limits of n are found a few counts past n, where the region reaches
  // about n + 2 z sqrt(n) for z of the confidence level; 30 standard
  // deviations cover every level the tool accepts.
  const double n = static_cast<double>(maxCount);
  return static_cast<int>(
      std::min(std::ceil(n + 30.0 * std::sqrt(n + 1.0)) + 64.0, double{kLargestCapacity}));
}

}  // namespace fctable
