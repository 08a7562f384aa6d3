// How the routine fails: a zero divisor or an overflowing store is returned
// as a fault, and the calculator's use of it ends the run with the math error
// report and status 1; arguments it cannot use give 0 without a word. Each
// case runs in a child so that its exit can be seen.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "column_interpolation.h"
#include "divdif.h"

namespace mathlib_test {
namespace {

using testsupport::ChildOutcome;
using testsupport::kBodyReturned;
using testsupport::kSetupFailed;
using testsupport::runInChild;

const std::string kInvalid = "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
const std::string kDivideByZero =
    "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n";
const std::string kOverflow = "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";

std::string hexBits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
  return text;
}

// Interpolates as the calculator does in a child, which writes the bits of
// the result on standard output if the call returns.
ChildOutcome interpolateInChild(const std::vector<float>& f, const std::vector<float>& a, float x,
                                int order) {
  return runInChild([&] {
    const std::string bits = hexBits(
        sensitivity::interpolateColumn(f.data(), a.data(), static_cast<int>(a.size()), x, order));
    if (write(1, bits.data(), bits.size()) < 0) _exit(kSetupFailed);
  });
}

std::vector<float> filled(float value) { return std::vector<float>(20, value); }

std::vector<float> counting() {
  std::vector<float> v;
  for (int i = 1; i <= 20; ++i) v.push_back(static_cast<float>(i));
  return v;
}

std::vector<float> rootsOfCounting() {
  std::vector<float> v;
  for (int i = 0; i < 20; ++i) v.push_back(static_cast<float>(std::sqrt(static_cast<double>(i))));
  return v;
}

std::vector<float> alternating(float magnitude) {
  std::vector<float> v;
  for (int i = 0; i < 20; ++i) v.push_back(i % 2 == 0 ? magnitude : -magnitude);
  return v;
}

// FLT_MAX and the float below it, 2^104 apart: the line through them rises
// by 2^104 per unit. Past the second point at x = 1 + d the value is
// FLT_MAX + d 2^104, which rounds to FLT_MAX below d = 1/2 and to infinity
// from d = 1/2 on (2^128 - 2^103).
const std::vector<float> kTopAbscissae = {0.0f, 1.0f};
const std::vector<float> kTopValues = {std::nextafter(FLT_MAX, 0.0f), FLT_MAX};

struct ConditionCase {
  const char* what;
  std::vector<float> a;
  std::vector<float> f;
  float x;
  int order;
  mathlib::DivdifFault fault;
  std::string report;  // the calculator's report of the fault
};

const ConditionCase kConditionCases[] = {
    {"equal abscissae, M=1", filled(1.0f), counting(), 1.0f, 1, mathlib::DivdifFault::divideByZero, kDivideByZero},
    {"equal abscissae, M=2", filled(1.0f), counting(), 1.0f, 2, mathlib::DivdifFault::divideByZero, kDivideByZero},
    {"equal abscissae, M=2 below them", filled(1.0f), counting(), 0.5f, 2, mathlib::DivdifFault::divideByZero, kDivideByZero},
    {"equal abscissae and values, M=1", filled(1.0f), filled(2.5f), 1.0f, 1, mathlib::DivdifFault::invalid, kInvalid},
    {"equal abscissae and values, M=2", filled(1.0f), filled(2.5f), 0.5f, 2, mathlib::DivdifFault::invalid, kInvalid},
    {"difference of +-3E38 overflows, M=1", rootsOfCounting(), alternating(3.0e38f), 2.1f, 1,
     mathlib::DivdifFault::overflow, kOverflow},
    {"difference of +-3E38 overflows, M=2", rootsOfCounting(), alternating(3.0e38f), 2.1f, 2,
     mathlib::DivdifFault::overflow, kOverflow},
    {"Newton step at 2^128 - 2^103 overflows", kTopAbscissae, kTopValues, 1.5f, 1, mathlib::DivdifFault::overflow, kOverflow},
};

TEST(DivdifConditions, AreReturnedToTheCaller) {
  for (const ConditionCase& c : kConditionCases) {
    SCOPED_TRACE(c.what);
    const mathlib::DivdifResult result =
        mathlib::divdif(c.f.data(), c.a.data(), static_cast<int>(c.a.size()), c.x, c.order);
    EXPECT_EQ(result.fault, c.fault);
  }
}

TEST(DivdifConditions, EndTheCalculatorsRunWithTheMathReport) {
  for (const ConditionCase& c : kConditionCases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome = interpolateInChild(c.f, c.a, c.x, c.order);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.report);
    EXPECT_EQ(outcome.out, "") << "the interpolation returned";
  }
}

// Several columns at once end the run with the report of the first column
// that fails, in the order given, whatever the columns after it do; columns
// that do not fail give what interpolateColumn gives.
TEST(DivdifConditions, ColumnsEndTheRunWithTheFirstFailingColumn) {
  const std::vector<float> roots = rootsOfCounting();
  const std::vector<float> plain = counting();
  const std::vector<float> huge = alternating(3.0e38f);
  // A repeated abscissa: each column meets its zero divisor with a zero
  // difference (invalid) or another one (division by zero).
  std::vector<float> repeated = rootsOfCounting();
  repeated[2] = repeated[1];
  const std::vector<float> flat = filled(2.5f);
  struct Case {
    const char* what;
    std::vector<float> a;
    std::vector<std::vector<float>> columns;
    float x;
    int order;
    std::string report;  // empty: the values are written
  };
  const Case cases[] = {
      {"no column fails", roots, {plain, alternating(2.0f), filled(1.5f), plain}, 2.1f, 2, ""},
      {"the second of four overflows", roots, {plain, huge, plain, plain}, 2.1f, 1, kOverflow},
      {"the last of four overflows", roots, {plain, plain, plain, huge}, 2.1f, 2, kOverflow},
      {"division by zero before invalid", repeated, {plain, flat, plain, flat}, 1.0f, 2, kDivideByZero},
      {"invalid before division by zero", repeated, {flat, plain, flat, plain}, 1.0f, 2, kInvalid},
      {"the first of four overflows", roots, {huge, plain, plain, plain}, 2.1f, 1, kOverflow},
      {"the fifth of six overflows", roots, {plain, plain, plain, plain, huge, plain}, 2.1f, 1, kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const float*> columns;
    for (const std::vector<float>& column : c.columns) columns.push_back(column.data());
    const ChildOutcome outcome = runInChild([&] {
      std::vector<float> values(columns.size());
      sensitivity::interpolateColumns(columns, c.a.data(), static_cast<int>(c.a.size()), c.x, c.order, values);
      std::string bits;
      for (float v : values) bits += hexBits(v);
      if (write(1, bits.data(), bits.size()) < 0) _exit(kSetupFailed);
    });
    ASSERT_TRUE(outcome.exited);
    if (c.report.empty()) {
      EXPECT_EQ(outcome.status, kBodyReturned);
      std::string expected;
      for (const std::vector<float>& column : c.columns) {
        expected += hexBits(sensitivity::interpolateColumn(column.data(), c.a.data(), static_cast<int>(c.a.size()),
                                                           c.x, c.order));
      }
      EXPECT_EQ(outcome.out, expected);
    } else {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, c.report);
      EXPECT_EQ(outcome.out, "") << "the interpolation returned";
    }
  }
}

// A store whose magnitude lies between FLT_MAX and the overflow bound is
// rounded to FLT_MAX and the run goes on.
TEST(DivdifConditions, ValueJustPastTheLargestFloatRoundsToIt) {
  for (float x : {1.25f, std::nextafter(1.5f, 0.0f)}) {
    SCOPED_TRACE(x);
    const ChildOutcome outcome = interpolateInChild(kTopValues, kTopAbscissae, x, 1);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, kBodyReturned);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, hexBits(FLT_MAX));
  }
}

// Fewer than two points or an order below one: the result is +0 and nothing
// is written. The table is never looked at, so none is passed.
TEST(DivdifConditions, UnusableArgumentsGiveZeroSilently) {
  struct Arguments {
    int n;
    int order;
  };
  for (Arguments args : {Arguments{1, 2}, Arguments{0, 1}, Arguments{-3, 2}, Arguments{20, 0},
                         Arguments{2, -1}}) {
    SCOPED_TRACE(testing::Message() << "N = " << args.n << ", M = " << args.order);
    const ChildOutcome outcome = runInChild([&] {
      const mathlib::DivdifResult result = mathlib::divdif(nullptr, nullptr, args.n, 1.0f, args.order);
      if (result.fault != mathlib::DivdifFault::none) _exit(kSetupFailed);
      const std::string bits = hexBits(result.value);
      if (write(1, bits.data(), bits.size()) < 0) _exit(kSetupFailed);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, kBodyReturned);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, hexBits(0.0f));
  }
}

}  // namespace
}  // namespace mathlib_test
