#include "divdif.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mathlib {
namespace {

inline constexpr int kMaxOrder = 10;
// An even order takes one point more than it needs: the extra one.
inline constexpr int kMaxPoints = kMaxOrder + 2;
// One divisor per divided difference: the extra point's and the others'.
inline constexpr int kMaxDivisors = kMaxOrder * (kMaxOrder + 1) / 2 + kMaxOrder;
// Columns interpolated side by side; more are taken in groups of this many.
inline constexpr int kLanes = 4;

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
  int lo = 0;
  int hi = n + 1;
  if (a[0] > a[n - 1]) {
    while (hi - lo > 1) {
      const int mid = static_cast<int>(static_cast<unsigned>(lo + hi) / 2);
      if (x <= a[mid - 1]) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
  } else {
    while (hi - lo > 1) {
      const int mid = static_cast<int>(static_cast<unsigned>(lo + hi) / 2);
      if (x >= a[mid - 1]) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
  }
  return lo;
}

// The points an interpolation goes through, in the order they are taken.
struct Points {
  int order;            // min(m, 10, n - 1)
  bool extra;           // an even order with its extra point
  int count;            // order + 1, or order + 2 with the extra point
  int row[kMaxPoints];  // 0-based table rows
  float t[kMaxPoints];  // their abscissae
};

// Points are taken at offsets 0, +1, -1, +2, -2, ... from ix, in that order,
// until enough are gathered. An even order asks for one extra point; once an
// offset falls outside the table, it does without. The offsets sweep the
// whole table, which holds at least order + 1 points, so the loop ends.
// Needs n >= 2 and m >= 1.
Points selectPoints(const float* a, int n, float x, int m) {
  Points p;
  p.order = std::min(std::min(m, kMaxOrder), n - 1);
  const int ix = locate(a, n, x);  // 1-based, as are the candidates below
  int wanted = p.order % 2 == 1 ? p.order + 1 : p.order + 2;
  int count = 0;
  auto take = [&](int index) {
    if (index >= 1 && index <= n) {
      p.row[count] = index - 1;
      p.t[count] = a[index - 1];
      ++count;
    } else {
      wanted = p.order + 1;
    }
  };
  // The candidates above ix and below it, taken in turn. A side that has run
  // out of the table stays out, so its index need not move on.
  take(ix);
  int above = ix + 1;
  int below = ix - 1;
  while (count < wanted) {
    take(above);
    if (above <= n) ++above;
    if (count >= wanted) break;
    take(below);
    if (below >= 1) --below;
  }
  p.extra = wanted != p.order + 1;
  p.count = count;
  return p;
}

// One table through the points, every operation checked: the reference that
// the side-by-side path falls back on.
DivdifResult interpolateChecked(const Points& p, const float* f, float x) {
  const int order = p.order;
  const bool extra = p.extra;
  const float* t = p.t;
  float d[kMaxPoints] = {};
  for (int k = 0; k < p.count; ++k) d[k] = f[p.row[k]];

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

// Whether the points hold the extra one, which only an even order takes.
template <int kOrder>
bool hasExtraPoint(const Points& p) {
  return kOrder > 0 && kOrder % 2 == 1 ? false : p.extra;
}

// The divisors of the divided differences, in the order they are used.
// False when one is zero: a division by zero is not defined in C++, so the
// unchecked arithmetic is not done at all then.
template <int kOrder>
bool computeDivisors(const Points& p, double* divisors) {
  const int order = kOrder > 0 ? kOrder : p.order;
  const bool extra = hasExtraPoint<kOrder>(p);
  bool usable = true;
  int k = 0;
  auto put = [&](double divisor) {
    divisors[k++] = divisor;
    usable = usable && divisor != 0.0;
  };
  for (int level = 1; level <= order; ++level) {
    if (extra) put(double(p.t[order + 1]) - double(p.t[order - level]));
    for (int i = order; i >= level; --i) put(double(p.t[i]) - double(p.t[i - level]));
  }
  return usable;
}

// kLanes values side by side, as floats and widened to doubles. Every
// operation on them is the scalar operation in each lane, rounded the same.
typedef float FloatLanes __attribute__((vector_size(kLanes * sizeof(float))));
typedef double DoubleLanes __attribute__((vector_size(kLanes * sizeof(double))));
static_assert(kLanes == 4, "the lanes are written out as four");

// to = v rounded to float in every lane, as it is stored, and widened again
// (exactly). Lanes go by reference: passing them by value has no fixed ABI.
inline void store(DoubleLanes& to, const DoubleLanes& v) {
  to = __builtin_convertvector(__builtin_convertvector(v, FloatLanes), DoubleLanes);
}

// kLanes tables through the same points, side by side, with the same
// operations in the same order as interpolateChecked but without its checks;
// false, with nothing computed, when a divisor is zero. With every divisor
// nonzero, the only fault left is a store that overflows, and the infinity
// it stores reaches the result: every stored value feeds the leading
// coefficients, and no operation of the routine turns an infinity or a NaN
// back into a finite value (an infinite dividend gives an infinity or a NaN
// over any divisor, and its product with zero is a NaN). So a finite result
// is the checked one. kOrder is the order when it is known at compile time
// (the calculator's 1 and 2), 0 otherwise.
template <int kOrder>
bool interpolateLanes(const Points& p, const float* const (&column)[kLanes], float x, FloatLanes& s) {
  double divisors[kMaxDivisors];
  if (!computeDivisors<kOrder>(p, divisors)) return false;
  const int order = kOrder > 0 ? kOrder : p.order;
  const bool extra = hasExtraPoint<kOrder>(p);
  // The stored differences, floats held widened.
  constexpr std::size_t kRows = kOrder > 0 ? kOrder + 2 : kMaxPoints;
  DoubleLanes d[kRows];
  if constexpr (kOrder == 0) {
    for (DoubleLanes& row : d) row = DoubleLanes{};
  }
  auto gather = [&](int k) {
    const int row = p.row[k];
    d[k] = DoubleLanes{column[0][row], column[1][row], column[2][row], column[3][row]};
  };
  for (int k = 0; k <= order; ++k) gather(k);
  if (extra) gather(order + 1);
  const double* divisor = divisors;
  for (int level = 1; level <= order; ++level) {
    if (extra) {
      const double q = *divisor++;
      store(d[order + 1], (d[order + 1] - d[order - 1]) / DoubleLanes{q, q, q, q});
    }
    for (int i = order; i >= level; --i) {
      const double q = *divisor++;
      store(d[i], (d[i] - d[i - 1]) / DoubleLanes{q, q, q, q});
    }
  }
  DoubleLanes sum = d[order];
  if (extra) store(sum, DoubleLanes{0.5, 0.5, 0.5, 0.5} * (sum + d[order + 1]));
  for (int j = order - 1; j >= 0; --j) {
    const double h = double(x) - double(p.t[j]);
    store(sum, d[j] + DoubleLanes{h, h, h, h} * sum);
  }
  s = __builtin_convertvector(sum, FloatLanes);
  return true;
}

// Up to kLanes tables through the points; unused lanes repeat the last
// table, so that every lane holds table values. A table whose result is not
// finite is done again the checked way, which finds its fault (or the same
// NaN or infinity), and so is every table when a divisor is unusable.
void interpolateGroup(const Points& p, const float* const* f, int columns, float x, DivdifResult* results) {
  const float* column[kLanes];
#pragma GCC unroll 4
  for (int c = 0; c < kLanes; ++c) column[c] = f[c < columns ? c : columns - 1];
  FloatLanes s;
  bool computed;
  switch (p.order) {
    case 1: computed = interpolateLanes<1>(p, column, x, s); break;
    case 2: computed = interpolateLanes<2>(p, column, x, s); break;
    default: computed = interpolateLanes<0>(p, column, x, s); break;
  }
  if (computed) {
    // s - s is 0 for a finite s and NaN otherwise.
    const FloatLanes differences = s - s;
    if ((differences[0] + differences[1]) + (differences[2] + differences[3]) == 0.0f) {
      if (columns == kLanes) {
#pragma GCC unroll 4
        for (int c = 0; c < kLanes; ++c) results[c] = {s[c], DivdifFault::none};
      } else {
        for (int c = 0; c < columns; ++c) results[c] = {s[c], DivdifFault::none};
      }
      return;
    }
  }
  for (int c = 0; c < columns; ++c) {
    results[c] = computed && std::isfinite(s[c]) ? DivdifResult{s[c], DivdifFault::none}
                                                 : interpolateChecked(p, f[c], x);
  }
}

}  // namespace

DivdifResult divdif(const float* f, const float* a, int n, float x, int m) {
  if (n < 2 || m < 1) return {0.0f, DivdifFault::none};
  return interpolateChecked(selectPoints(a, n, x, m), f, x);
}

void divdifColumns(std::span<const float* const> f, const float* a, int n, float x, int m,
                   std::span<DivdifResult> results) {
  const std::size_t columns = std::min(f.size(), results.size());
  if (n < 2 || m < 1) {
    for (std::size_t c = 0; c < columns; ++c) results[c] = {0.0f, DivdifFault::none};
    return;
  }
  const Points p = selectPoints(a, n, x, m);
  for (std::size_t first = 0; first < columns; first += kLanes) {
    const auto group = static_cast<int>(std::min<std::size_t>(kLanes, columns - first));
    interpolateGroup(p, f.data() + first, group, x, results.data() + first);
  }
}

}  // namespace mathlib
