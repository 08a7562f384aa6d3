// Which table points the routine interpolates through: the located interval,
// the order in which neighbours are taken, the extra point of an even order,
// the edges of the table and the reduction of the order.
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "divdif.h"
#include "divdif_value.h"
#include "reference_table.h"

namespace mathlib_test {
namespace {

// For f(a) = a^3 the polynomial through the nodes S, evaluated at x, is
// x^3 - prod(x - s) * f[S, x], and the divided difference f[S, x] of a cubic
// is known in closed form. Small integer nodes and arguments with few
// fractional bits keep every step of the routine exact, so the result must
// be this value to the last bit.
double cubicThrough(std::initializer_list<double> nodes, double x) {
  double product = 1.0;
  double sum = x;
  for (double s : nodes) {
    product *= x - s;
    sum += s;
  }
  double difference = 0.0;  // f[S, x] for |S| of 4 or more
  switch (nodes.size()) {
    case 1: {
      double s = *nodes.begin();
      difference = s * s + s * x + x * x;
      break;
    }
    case 2: difference = sum; break;
    case 3: difference = 1.0; break;
    default: break;
  }
  return x * x * x - product * difference;
}

// The cubic table a = 0, 1, ..., n-1 (or the same backwards), f = a^3.
struct CubicTable {
  std::vector<float> a;
  std::vector<float> f;
  CubicTable(int n, bool decreasing) {
    for (int i = 0; i < n; ++i) {
      float v = static_cast<float>(decreasing ? n - 1 - i : i);
      a.push_back(v);
      f.push_back(v * v * v);
    }
  }
};

struct SelectionCase {
  const char* what;
  bool decreasing;
  int n;
  float x;
  int order;
  // The value of the interpolant through the points the routine must take:
  // one polynomial, or the mean of two for an even order with its extra point.
  double expected;
};

const SelectionCase kSelectionCases[] = {
    // Linear: the two points that bracket x, or the last two past an end.
    {"m=1 inside", false, 20, 7.25f, 1, cubicThrough({7, 8}, 7.25)},
    {"m=1 below the first point", false, 20, -2.5f, 1, cubicThrough({0, 1}, -2.5)},
    {"m=1 at the last point", false, 20, 19.0f, 1, cubicThrough({19, 18}, 19.0)},
    {"m=1 past the last point", false, 20, 23.25f, 1, cubicThrough({19, 18}, 23.25)},
    // Quadratic: x's interval and its neighbours on both sides, averaged.
    {"m=2 inside", false, 20, 7.25f, 2,
     0.5 * (cubicThrough({7, 8, 6}, 7.25) + cubicThrough({7, 8, 9}, 7.25))},
    {"m=2 second interval", false, 20, 1.5f, 2,
     0.5 * (cubicThrough({1, 2, 0}, 1.5) + cubicThrough({1, 2, 3}, 1.5))},
    {"m=2 last interval with an extra point", false, 20, 17.5f, 2,
     0.5 * (cubicThrough({17, 18, 16}, 17.5) + cubicThrough({17, 18, 19}, 17.5))},
    {"m=2 first interval", false, 20, 0.5f, 2, cubicThrough({0, 1, 2}, 0.5)},
    {"m=2 below the first point", false, 20, -2.5f, 2, cubicThrough({0, 1, 2}, -2.5)},
    {"m=2 between the last two points", false, 20, 18.5f, 2, cubicThrough({18, 19, 17}, 18.5)},
    {"m=2 past the last point", false, 20, 23.25f, 2, cubicThrough({19, 18, 17}, 23.25)},
    {"m=3 inside", false, 20, 7.25f, 3, cubicThrough({7, 8, 6, 9}, 7.25)},
    // A decreasing table: the interval is found from the other side.
    {"decreasing m=1 above the first point", true, 20, 23.25f, 1, cubicThrough({19, 18}, 23.25)},
    {"decreasing m=1 below the last point", true, 20, -2.5f, 1, cubicThrough({0, 1}, -2.5)},
    {"decreasing m=1 inside", true, 20, 7.25f, 1, cubicThrough({8, 7}, 7.25)},
    {"decreasing m=2 inside", true, 20, 7.25f, 2,
     0.5 * (cubicThrough({8, 7, 9}, 7.25) + cubicThrough({8, 7, 6}, 7.25))},
    {"decreasing m=2 first interval", true, 20, 18.5f, 2, cubicThrough({19, 18, 17}, 18.5)},
    {"decreasing m=2 last interval", true, 20, 0.5f, 2, cubicThrough({1, 0, 2}, 0.5)},
    {"decreasing m=2 below the last point", true, 20, -2.5f, 2, cubicThrough({0, 1, 2}, -2.5)},
    // The order is reduced to min(M, 10, N-1); an even order without room
    // for its extra point does without it.
    {"M=7 on 3 points is m=2", false, 3, 1.5f, 7, cubicThrough({1, 2, 0}, 1.5)},
    {"M=2 on 2 points is m=1", false, 2, 1.5f, 2, cubicThrough({1, 0}, 1.5)},
    // From m = 3 on the cubic itself comes back.
    {"M=50 on 5 points is m=4", false, 5, 2.5f, 50, 2.5 * 2.5 * 2.5},
    {"M=11 on 20 points is m=10", false, 20, 7.25f, 11, 7.25 * 7.25 * 7.25},
    {"M=50 on 20 points past the end", false, 20, 23.25f, 50, 23.25 * 23.25 * 23.25},
};

TEST(DivdifPoints, InterpolatesThroughTheSelectedPoints) {
  for (const SelectionCase& c : kSelectionCases) {
    SCOPED_TRACE(c.what);
    const float expected = static_cast<float>(c.expected);
    ASSERT_EQ(static_cast<double>(expected), c.expected) << "the case must be exact in float";
    const CubicTable table(c.n, c.decreasing);
    const float got = succeeded(mathlib::divdif(table.f.data(), table.a.data(), c.n, c.x, c.order));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
        << "got " << got << ", want " << expected;
  }
}

// An argument equal to a table point belongs to the interval that starts
// there. Mathematically every line through that point gives the same value;
// here the line from the other side loses it to cancellation (0.99996948).
// The table counts as decreasing only when its first abscissa is above its
// last: equal ends are searched as an increasing table.
TEST(DivdifPoints, LocatesTheIntervalStartingAtTheArgument) {
  struct LocateCase {
    const char* what;
    std::array<float, 3> a;
    std::array<float, 3> f;
    float x;
    float expected;
  };
  const LocateCase cases[] = {
      {"increasing, x at the middle point", {0.0f, 3.0f, 6.0f}, {-1000.0f, 1.0f, -1000.0f}, 3.0f, 1.0f},
      {"decreasing, x at the middle point", {6.0f, 3.0f, 0.0f}, {-1000.0f, 1.0f, -1000.0f}, 3.0f, 1.0f},
      {"equal ends, line through the first two", {1.0f, 5.0f, 1.0f}, {0.0f, 4.0f, 8.0f}, 3.0f, 2.0f},
  };
  for (const LocateCase& c : cases) {
    const float got = succeeded(mathlib::divdif(c.f.data(), c.a.data(), 3, c.x, 1));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.expected))
        << c.what << ": got " << got;
  }
}

// At a table point the Newton form collapses to that point's value, however
// inexact the differences are, provided the located interval starts there.
TEST(DivdifPoints, ReturnsTheTabulatedValueAtEachTablePoint) {
  const auto increasing = abscissae();
  std::array<float, kRows> decreasing{};
  std::array<float, kRows> reversedValues{};
  for (std::size_t i = 0; i < kRows; ++i) {
    decreasing[i] = increasing[kRows - 1 - i];
    reversedValues[i] = kValues[kRows - 1 - i];
  }
  for (int order : {1, 2, 3, 10}) {
    for (std::size_t i = 0; i < kRows; ++i) {
      const float up = succeeded(mathlib::divdif(kValues.data(), increasing.data(), kRows, increasing[i], order));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(up), std::bit_cast<std::uint32_t>(kValues[i]))
          << "increasing, M = " << order << ", row " << i + 1;
      const float down =
          succeeded(mathlib::divdif(reversedValues.data(), decreasing.data(), kRows, decreasing[i], order));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(down), std::bit_cast<std::uint32_t>(reversedValues[i]))
          << "decreasing, M = " << order << ", row " << i + 1;
    }
  }
}

}  // namespace
}  // namespace mathlib_test
