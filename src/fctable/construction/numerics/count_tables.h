// Per-count constants shared by every background and confidence level.
#pragma once

#include <cstddef>
#include <vector>

namespace fctable {

// log n, log n!, 1/n and Stirling's error of a count: looked up for counts
// 0 .. capacity-1, computed once, and computed afresh beyond, with the same
// values (the same operations).
class CountTables {
 public:
  // The largest capacity worth its cost: a table entry takes about as long
  // as a few look-ups computed afresh, and the counts looked up often are
  // those of the sums term by term, at means below 2000.
  static constexpr int kLargestCapacity = 4096;

  explicit CountTables(int capacity);

  int capacity() const { return static_cast<int>(logN_.size()); }
  // log n (0 for n = 0, where it is never used as a logarithm).
  double logN(int n) const { return n < capacity() ? logN_[index(n)] : computedLogN(n); }
  double logFactorial(int n) const {
    return n < capacity() ? logFactorial_[index(n)] : computedLogFactorial(n);
  }
  // 1 / n (0 for n = 0).
  double inverse(int n) const { return n < capacity() ? inverse_[index(n)] : computedInverse(n); }
  // stirlingError(n) (poisson.h).
  double stirlingError(int n) const {
    return n < capacity() ? stirlingError_[index(n)] : computedStirlingError(n);
  }

  // A capacity that holds every count the acceptance regions reach while the
  // limits of counts up to maxCount are found, at most kLargestCapacity.
  static int capacityFor(int maxCount);

 private:
  static std::size_t index(int n) { return static_cast<std::size_t>(n); }
  static double computedLogN(int n);
  static double computedLogFactorial(int n);
  static double computedInverse(int n);
  static double computedStirlingError(int n);

  std::vector<double> logN_;
  std::vector<double> logFactorial_;
  std::vector<double> inverse_;
  std::vector<double> stirlingError_;
};

}  // namespace fctable
