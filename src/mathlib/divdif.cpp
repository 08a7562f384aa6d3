#include "divdif.h"

#include <algorithm>
#include <cmath>

namespace mathlib {
namespace {

inline constexpr int kMaxOrder = 10;
// An even order takes one point more than it needs: the extra one.
inline constexpr int kMaxPoints = kMaxOrder + 2;

// The arithmetic of one interpolation. Each operation is skipped once a
// fault has been met, so the first fault is the one reported.
class Arithmetic {
 public:
  // Rounds a double result to float as it is stored. A value that would
  // round to infinity is an overflow; one just past FLT_MAX rounds to FLT_MAX.
  float store(double value) {
    const auto rounded = static_cast<float>(value);
    if (std::isinf(rounded)) fail(DivdifFault::overflow);
    return rounded;
  }

  // A division that reports a zero divisor instead of dividing by it.
  double quotient(double dividend, double divisor) {
    if (divisor == 0.0) {
      fail(dividend == 0.0 ? DivdifFault::invalid : DivdifFault::divideByZero);
      return 0.0;
    }
    return dividend / divisor;
  }

  bool failed() const { return fault_ != DivdifFault::none; }
  DivdifFault fault() const { return fault_; }

 private:
  void fail(DivdifFault fault) {
    if (fault_ == DivdifFault::none) fault_ = fault;
  }

  DivdifFault fault_ = DivdifFault::none;
};

// The 1-based index ix of the interval holding x: for an increasing table
// a[ix-1] <= x < a[ix], 0 below the first point and n at or past the last.
// A decreasing table (a[0] > a[n-1]) is searched the mirrored way.
int locate(const float* a, int n, float x) {
  const bool decreasing = a[0] > a[n - 1];
  int lo = 0;
  int hi = n + 1;
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    float at = a[mid - 1];
    if (decreasing ? x <= at : x >= at) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

DivdifResult divdif(const float* f, const float* a, int n, float x, int m) {
  if (n < 2 || m < 1) return {0.0f, DivdifFault::none};
  const int order = std::min({m, kMaxOrder, n - 1});

  // Points are taken at offsets 0, +1, -1, +2, -2, ... from ix, in that
  // order, until enough are gathered. An even order asks for one extra point;
  // once an offset falls outside the table, it does without. The offsets
  // sweep the whole table, which holds at least order + 1 points, so the
  // loop ends.
  const int ix = locate(a, n, x);
  int wanted = order % 2 == 1 ? order + 1 : order + 2;
  float t[kMaxPoints];
  float d[kMaxPoints];
  int count = 0;
  for (int step = 0; count < wanted; ++step) {
    int distance = (step + 1) / 2;
    int index = step % 2 == 1 ? ix + distance : ix - distance;  // 1-based
    if (index >= 1 && index <= n) {
      t[count] = a[index - 1];
      d[count] = f[index - 1];
      ++count;
    } else {
      wanted = order + 1;
    }
  }
  const bool extra = wanted != order + 1;

  // Divided differences in place: after the last level d[j] is the
  // coefficient of the Newton form through t[0..j]. The extra point stands in
  // for t[order], so its differences are taken against d[order - 1].
  Arithmetic arithmetic;
  for (int level = 1; level <= order && !arithmetic.failed(); ++level) {
    if (extra) {
      d[order + 1] = arithmetic.store(arithmetic.quotient(double(d[order + 1]) - double(d[order - 1]),
                                                          double(t[order + 1]) - double(t[order - level])));
    }
    for (int i = order; i >= level; --i) {
      d[i] = arithmetic.store(arithmetic.quotient(double(d[i]) - double(d[i - 1]),
                                                  double(t[i]) - double(t[i - level])));
    }
  }

  // Newton evaluation; with the extra point the leading coefficient is the
  // mean of the two polynomials'.
  if (arithmetic.failed()) return {0.0f, arithmetic.fault()};
  float s = d[order];
  if (extra) s = arithmetic.store(0.5 * (double(s) + double(d[order + 1])));
  for (int j = order - 1; j >= 0 && !arithmetic.failed(); --j) {
    s = arithmetic.store(double(d[j]) + (double(x) - double(t[j])) * double(s));
  }
  if (arithmetic.failed()) return {0.0f, arithmetic.fault()};
  return {s, DivdifFault::none};
}

}  // namespace mathlib
