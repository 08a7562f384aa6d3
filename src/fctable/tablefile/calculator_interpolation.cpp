// The calculator's interpolation of a table file, bit for bit.
#include "calculator_interpolation.h"

#include <cmath>
#include <stdexcept>

#include "divdif.h"

namespace fctable {
namespace {

// The calculator interpolates quadratically up to this background.
constexpr float kQuadraticUpTo = 16.0f;

}  // namespace

std::array<float, kCalculatorColumns> calculatorInterpolation(const CalculatorTable& table,
                                                              float background) {
  const int order = background > kQuadraticUpTo ? 1 : 2;
  const auto argument = static_cast<float>(std::sqrt(static_cast<double>(background)));
  std::array<float, kCalculatorColumns> result{};
  for (std::size_t j = 0; j < result.size(); ++j) {
    const mathlib::DivdifResult interpolated = mathlib::divdif(
        table.columns[j].data(), table.sqrtBackground.data(), kCalculatorRows, argument, order);
    // The calculator would end its run here; the comparison cannot go on.
    if (interpolated.fault != mathlib::DivdifFault::none) {
      throw std::domain_error("the calculator's interpolation of this table fails (a zero divisor "
                              "or an overflow)");
    }
    result[j] = interpolated.value;
  }
  return result;
}

}  // namespace fctable
