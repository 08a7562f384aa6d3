// Several tables over the same abscissae at once: each result, value and
// fault, must be what the single-table routine gives for that table, bit for
// bit, whatever the order, the argument, the number of tables and the
// faults of the others.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "divdif.h"
#include "reference_table.h"

namespace mathlib_test {
namespace {

using mathlib::DivdifFault;
using mathlib::DivdifResult;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Tables sharing one set of abscissae.
struct Tables {
  std::vector<float> a;
  std::vector<std::vector<float>> f;
};

// Interpolates the tables together and compares every result with the
// single-table routine's.
void expectSameAsOneByOne(const Tables& t, float x, int order, const std::string& what) {
  std::vector<const float*> columns;
  for (const std::vector<float>& column : t.f) columns.push_back(column.data());
  std::vector<DivdifResult> together(columns.size(), DivdifResult{-1.0f, DivdifFault::none});
  const int n = static_cast<int>(t.a.size());
  mathlib::divdifColumns(columns, t.a.data(), n, x, order, together);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const DivdifResult alone = mathlib::divdif(columns[c], t.a.data(), n, x, order);
    ASSERT_EQ(together[c].fault, alone.fault) << what << ", column " << c << ", x = " << x << ", M = " << order;
    if (alone.fault == DivdifFault::none) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(together[c].value), std::bit_cast<std::uint32_t>(alone.value))
          << what << ", column " << c << ", x = " << x << ", M = " << order << ": " << together[c].value
          << " against " << alone.value;
    }
  }
}

// The sensitivity table with columns of other shapes beside it: rising,
// falling, alternating, huge, tiny and one with a zero.
Tables sensitivityLikeTables(int rows, int columns) {
  const auto roots = abscissae();
  Tables t;
  t.a.assign(roots.begin(), roots.begin() + rows);
  for (int c = 0; c < columns; ++c) {
    std::vector<float> column;
    for (int i = 0; i < rows; ++i) {
      const float v = kValues[static_cast<std::size_t>(i)];
      switch (c % 6) {
        case 0: column.push_back(v); break;
        case 1: column.push_back(10.0f - 1.7f * v); break;
        case 2: column.push_back(i % 2 == 0 ? v : -v); break;
        case 3: column.push_back(v * 1.0e30f); break;
        case 4: column.push_back(v * 1.0e-40f); break;
        default: column.push_back(i == rows / 2 ? 0.0f : v * v); break;
      }
    }
    t.f.push_back(column);
  }
  return t;
}

// Arguments below, at, between and past the table points, the extremes of a
// float, and the values that are not numbers.
std::vector<float> argumentsFor(const std::vector<float>& a) {
  std::vector<float> xs = {0.0f, -0.0f, -1.0f, -1.0e30f, 1.0e30f, FLT_MAX, -FLT_MAX, FLT_MIN,
                           kInfinity, -kInfinity, kNaN, 31.622776f, 1000.0f};
  for (std::size_t i = 0; i < a.size(); ++i) {
    xs.push_back(a[i]);
    xs.push_back(std::nextafter(a[i], kInfinity));
    xs.push_back(std::nextafter(a[i], -kInfinity));
    if (i + 1 < a.size()) xs.push_back(0.5f * (a[i] + a[i + 1]));
  }
  for (int k = 0; k <= 400; ++k) xs.push_back(-1.0f + 0.0275f * static_cast<float>(k));
  return xs;
}

TEST(DivdifColumns, EachTableAsTheSingleTableRoutineGivesIt) {
  for (int rows : {2, 3, 4, 5, 20}) {
    for (int columns : {1, 3, 4, 5, 9}) {
      Tables t = sensitivityLikeTables(rows, columns);
      Tables reversed = t;
      std::reverse(reversed.a.begin(), reversed.a.end());
      for (std::vector<float>& column : reversed.f) std::reverse(column.begin(), column.end());
      for (const Tables* tables : {&t, &reversed}) {
        const std::string what = std::string(tables == &t ? "increasing" : "decreasing") + ", " +
                                 std::to_string(rows) + " rows, " + std::to_string(columns) + " tables";
        for (int order : {1, 2, 3, 4, 7, 10, 11, 50}) {
          for (float x : argumentsFor(tables->a)) {
            expectSameAsOneByOne(*tables, x, order, what);
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

// A fault, or a value that is not finite, in one table leaves the others'
// results alone, and each table keeps its own kind of fault.
TEST(DivdifColumns, FaultsStayWithTheirTables) {
  const std::vector<float> roots = {0.0f, 1.0f, 1.4142135f, 1.7320508f, 2.0f};
  const std::vector<float> plain = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  const std::vector<float> huge = {3.0e38f, -3.0e38f, 3.0e38f, -3.0e38f, 3.0e38f};
  const std::vector<float> withNaN = {1.0f, kNaN, 3.0f, 4.0f, 5.0f};
  const std::vector<float> withInfinity = {1.0f, 2.0f, kInfinity, 4.0f, 5.0f};
  const std::vector<float> top = {FLT_MAX, FLT_MAX, FLT_MAX, std::nextafter(FLT_MAX, 0.0f), FLT_MAX};
  // Two equal abscissae: a zero divisor in every table, over a zero
  // difference (invalid) or another one (division by zero).
  const std::vector<float> repeated = {0.0f, 1.0f, 1.0f, 2.0f, 3.0f};
  const std::vector<float> flatThere = {1.0f, 2.0f, 2.0f, 4.0f, 5.0f};
  struct Case {
    const char* what;
    std::vector<float> a;
    std::vector<std::vector<float>> f;
    float x;
    int order;
    std::vector<DivdifFault> faults;
  };
  const Case cases[] = {
      {"an overflow among plain tables", roots, {plain, huge, plain, plain}, 1.2f, 1,
       {DivdifFault::none, DivdifFault::overflow, DivdifFault::none, DivdifFault::none}},
      {"overflows in the first and the last table", roots, {huge, plain, plain, huge}, 1.2f, 2,
       {DivdifFault::overflow, DivdifFault::none, DivdifFault::none, DivdifFault::overflow}},
      {"a NaN is a value, not a fault", roots, {plain, withNaN, plain}, 1.2f, 2,
       {DivdifFault::none, DivdifFault::none, DivdifFault::none}},
      {"an infinite table value overflows its store", roots, {withInfinity, plain}, 1.5f, 2,
       {DivdifFault::overflow, DivdifFault::none}},
      {"a Newton step past the largest float", roots, {plain, top}, 5.0f, 1,
       {DivdifFault::none, DivdifFault::overflow}},
      {"zero divisor: invalid and division by zero side by side", repeated,
       {flatThere, plain, flatThere, plain, plain}, 1.0f, 2,
       {DivdifFault::invalid, DivdifFault::divideByZero, DivdifFault::invalid, DivdifFault::divideByZero,
        DivdifFault::divideByZero}},
      {"zero divisor met only at the second level", repeated, {flatThere, plain}, 1.5f, 2,
       {DivdifFault::invalid, DivdifFault::divideByZero}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t{c.a, c.f};
    std::vector<const float*> columns;
    for (const std::vector<float>& column : t.f) columns.push_back(column.data());
    std::vector<DivdifResult> together(columns.size());
    mathlib::divdifColumns(columns, t.a.data(), static_cast<int>(t.a.size()), c.x, c.order, together);
    ASSERT_EQ(together.size(), c.faults.size());
    for (std::size_t k = 0; k < together.size(); ++k) EXPECT_EQ(together[k].fault, c.faults[k]) << "table " << k;
    expectSameAsOneByOne(t, c.x, c.order, c.what);
  }
}

// Fewer than two points or an order below one: every result is +0, and the
// tables are never looked at.
TEST(DivdifColumns, UnusableArgumentsGiveZeroForEveryTable) {
  struct Arguments {
    int n;
    int order;
  };
  const float* const columns[] = {nullptr, nullptr, nullptr};
  for (Arguments args : {Arguments{1, 2}, Arguments{0, 1}, Arguments{-3, 2}, Arguments{20, 0},
                         Arguments{2, -1}}) {
    SCOPED_TRACE(testing::Message() << "N = " << args.n << ", M = " << args.order);
    DivdifResult results[3] = {{5.0f, DivdifFault::overflow}, {5.0f, DivdifFault::overflow},
                               {5.0f, DivdifFault::overflow}};
    mathlib::divdifColumns(columns, nullptr, args.n, 1.0f, args.order, results);
    for (const DivdifResult& r : results) {
      EXPECT_EQ(r.fault, DivdifFault::none);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), 0u);
    }
  }
}

}  // namespace
}  // namespace mathlib_test
