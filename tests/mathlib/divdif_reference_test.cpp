// The routine against the library's own results on the sensitivity table,
// bit for bit.
#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "divdif.h"
#include "divdif_value.h"
#include "reference_table.h"

namespace mathlib_test {
namespace {

struct ReferenceCase {
  double background;  // the argument is float(sqrt(background))
  int order;
  std::uint32_t bits;
};

// Inside the table, at its first and last rows, and far past its end.
constexpr ReferenceCase kReferenceCases[] = {
    {0.0, 2, 0x3FA51EB8},   {0.25, 2, 0x3FB0AC13}, {1.0, 2, 0x3FE8F5C3},
    {4.5, 2, 0x404310A2},   {16.0, 2, 0x40A147AD}, {16.5, 1, 0x40A33FAA},
    {20.0, 1, 0x40B13D3E},  {100.0, 1, 0x4136E83C}, {1000.0, 1, 0x4209EE36},
};

TEST(DivdifReference, MatchesLibraryBits) {
  const auto a = abscissae();
  for (const ReferenceCase& c : kReferenceCases) {
    const float x = rootOf(c.background);
    const float got = succeeded(mathlib::divdif(kValues.data(), a.data(), kRows, x, c.order));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), c.bits)
        << std::hex << "b = " << c.background << ", M = " << c.order << ": got "
        << std::bit_cast<std::uint32_t>(got) << ", want " << c.bits;
  }
}

}  // namespace
}  // namespace mathlib_test
