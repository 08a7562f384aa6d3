// The arithmetic of the routine: each step evaluated in double and rounded
// to float once, when it is stored.
#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "divdif.h"
#include "divdif_value.h"

namespace mathlib_test {
namespace {

// The line f(a) = a through (1, 1) and (2, 2), extrapolated towards zero.
// In double, x - 1 is exact and the result is x itself; in float, x - 1 is
// rounded to the spacing of floats near 1 and x loses its low bits.
TEST(DivdifPrecision, ExtrapolatedLineKeepsEveryBitOfTheArgument) {
  const float a[] = {1.0f, 2.0f};
  const float f[] = {1.0f, 2.0f};
  for (float x : {1.0e-3f, 3.0e-5f, 1.0e-6f, 0.1f, -0.3f}) {
    SCOPED_TRACE(x);
    const float floatOnly = f[0] + (x - a[0]) * 1.0f;
    ASSERT_NE(std::bit_cast<std::uint32_t>(floatOnly), std::bit_cast<std::uint32_t>(x))
        << "float arithmetic would get this case right too";
    const float got = succeeded(mathlib::divdif(f, a, 2, x, 1));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(x))
        << "got " << got;
  }
}

// The line through (t, 0) and (1, 1), t = 0.75 * 2^-24, at x = 0. In double
// the slope 1 / (1 - t) = 1 + t + ... rounds to 1 and the result is -t. In
// float, 1 - t first rounds to 1 - 2^-24, the slope to 1 + 2^-23, and the
// result moves off -t.
TEST(DivdifPrecision, DividedDifferenceIsRoundedOnce) {
  const float t = 0.75f * 0x1p-24f;
  const float a[] = {t, 1.0f};
  const float f[] = {0.0f, 1.0f};
  const float floatSlope = (f[1] - f[0]) / (a[1] - a[0]);
  const float floatOnly = f[0] + (0.0f - a[0]) * floatSlope;
  ASSERT_NE(std::bit_cast<std::uint32_t>(floatOnly), std::bit_cast<std::uint32_t>(-t));
  const float got = succeeded(mathlib::divdif(f, a, 2, 0.0f, 1));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(-t)) << "got " << got;
}

// f(a) = 2^127 a^2 on a = 0, h, 2h, 3h with h = 2^-10: both quadratics have
// the leading coefficient 2^127, whose sum overflows a float but not a
// double. Their mean is 2^127 and the value at 1.5 h is 2^127 (1.5 h)^2,
// every step exact.
TEST(DivdifPrecision, MeanOfTheTwoLeadingCoefficientsDoesNotOverflow) {
  const float c = 0x1p127f;
  const float h = 0x1p-10f;
  const float a[] = {0.0f, h, 2.0f * h, 3.0f * h};
  float f[4];
  for (int i = 0; i < 4; ++i) f[i] = c * a[i] * a[i];
  const float x = 1.5f * h;
  ASSERT_TRUE(std::isinf(0.5f * (c + c))) << "float arithmetic would not overflow here";
  const float got = succeeded(mathlib::divdif(f, a, 4, x, 2));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c * x * x))
      << "got " << got;
}

}  // namespace
}  // namespace mathlib_test
