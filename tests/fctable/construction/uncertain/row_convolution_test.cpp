// The row convolution takes several signal terms to a pass: every sum must
// still be the plain loop's, bit for bit, whatever the lengths and zeros.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "row_convolution.h"

namespace fctable {
namespace {

// q[n] = sum over k of a[k] b[n - k], term by term in the order of k.
std::vector<double> plainConvolution(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> q(a.size(), 0.0);
  for (std::size_t k = 0; k < a.size(); ++k) {
    for (std::size_t n = k; n < a.size() && n - k < b.size(); ++n) q[n] += a[k] * b[n - k];
  }
  return q;
}

struct Case {
  std::size_t size;        // counts of the result, and of the signal row
  std::size_t zerosBefore;  // leading zeros of the signal row
  std::size_t zerosAfter;   // trailing ones
  std::size_t background;  // length of the background's row
  bool signs;              // signal terms of either sign, as the slopes' are
};

class RowConvolution : public ::testing::TestWithParam<Case> {};

TEST_P(RowConvolution, AddsEveryTermInThePlainLoopsOrder) {
  const Case c = GetParam();
  std::mt19937_64 random(c.size * 131 + c.background * 7 + c.zerosBefore);
  std::uniform_real_distribution<double> value(0.0, 1.0);
  std::vector<double> a(c.size, 0.0);
  for (std::size_t k = c.zerosBefore; k + c.zerosAfter < c.size; ++k) {
    a[k] = value(random) * (c.signs && k % 3 == 1 ? -1.0 : 1.0) * 1e-3;
  }
  std::vector<double> b(c.background);
  for (double& x : b) x = value(random);
  const std::vector<double> expected = plainConvolution(a, b);
  std::vector<double> q(c.size, 0.0);
  convolveRow(a.data(), a.size(), PaddedRow(b), q.data());
  for (std::size_t n = 0; n < c.size; ++n) {
    // Bits, not values: a -0 for +0 or the last bit of a reordered sum fails.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(q[n]), std::bit_cast<std::uint64_t>(expected[n]))
        << "n = " << n << ": " << q[n] << " against " << expected[n];
  }
}

INSTANTIATE_TEST_SUITE_P(
    LengthsAndZeros, RowConvolution,
    ::testing::Values(Case{0, 0, 0, 5, false}, Case{1, 0, 0, 1, false}, Case{3, 0, 0, 0, true},
                      Case{7, 0, 0, 2, true}, Case{9, 1, 2, 3, false}, Case{16, 0, 0, 4, true},
                      Case{17, 3, 0, 5, true}, Case{23, 2, 5, 40, false},
                      Case{64, 5, 7, 9, true}, Case{101, 0, 3, 101, true},
                      Case{257, 40, 100, 130, false}, Case{300, 13, 0, 1, true},
                      Case{40, 40, 0, 10, true}));

// A background of zeros, against signal terms of both signs: each count's
// sum is +0, as the plain loop leaves it, not -0.
TEST(RowConvolutionZeros, ZeroTermsLeaveAPositiveZero) {
  const std::vector<double> a{-1.0, 2.0, -3.0, 4.0, -5.0, 6.0};
  std::vector<double> q(a.size(), 0.0);
  convolveRow(a.data(), a.size(), PaddedRow(std::vector<double>(4, 0.0)), q.data());
  for (const double x : q) EXPECT_EQ(std::bit_cast<std::uint64_t>(x), 0u);
}

}  // namespace
}  // namespace fctable
