// Per-count constants shared by every background and confidence level.
#pragma once

#include <cstddef>
#include <vector>

namespace fctable {

// log n, log n!, 1/n and Stirling's error for counts 0 .. capacity-1,
// computed once.
class CountTables {
 public:
  explicit CountTables(int capacity);

  int capacity() const { return static_cast<int>(logN_.size()); }
  // log n (0 for n = 0, where it is never used as a logarithm).
  double logN(int n) const { return logN_[static_cast<std::size_t>(n)]; }
  double logFactorial(int n) const { return logFactorial_[static_cast<std::size_t>(n)]; }
  // 1 / n (0 for n = 0).
  double inverse(int n) const { return inverse_[static_cast<std::size_t>(n)]; }
  // stirlingError(n) (poisson.h), looked up.
  double stirlingError(int n) const { return stirlingError_[static_cast<std::size_t>(n)]; }

  // A capacity that holds every count the acceptance regions reach while the
  // limits of counts up to maxCount are found.
  static int capacityFor(int maxCount);

 private:
  std::vector<double> logN_;
  std::vector<double> logFactorial_;
  std::vector<double> inverse_;
  std::vector<double> stirlingError_;
};

}  // namespace fctable
