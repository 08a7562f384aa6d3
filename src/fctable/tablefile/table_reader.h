// A table file read as the calculator reads it.
#pragma once

#include <array>
#include <string_view>

#include "calculator_layout.h"

namespace fctable {

// A table as the calculator holds it: single precision, as read from the
// text, with the square roots of the backgrounds.
struct CalculatorTable {
  std::array<float, kCalculatorRows> background{};
  std::array<float, kCalculatorRows> sqrtBackground{};
  std::array<std::array<float, kCalculatorRows>, kCalculatorColumns> columns{};
};

// Reads the rows after the 8 header lines of a table file: 20 rows of five
// numbers. Throws std::invalid_argument if the text holds no such table.
CalculatorTable readCalculatorTable(std::string_view text);

}  // namespace fctable
