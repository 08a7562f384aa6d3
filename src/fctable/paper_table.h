// The rows and columns of the paper's Table XII, which the calculator reads.
#pragma once

#include <array>

namespace fctable {

// b = 0, 0.5, ..., 4, then 5, 6, ..., 15.
inline constexpr std::array<double, 20> kPaperBackgrounds = {
    0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0,
    6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0};

// The calculator's four confidence levels, in the order of its columns.
inline constexpr std::array<double, 4> kCalculatorLevels = {0.6827, 0.90, 0.95, 0.99};

}  // namespace fctable
