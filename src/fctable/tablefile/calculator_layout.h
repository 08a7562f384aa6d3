// The layout of the calculator's table file as fc-table writes it: the
// calculator's 8 header lines, then one row per background, b and the average
// upper limits at the four standard levels. The calculator reads exactly 20
// rows and interpolates over increasing backgrounds; its header states the
// counts, and fc-table adds what the calculator has no notion of: the
// paper's backgrounds and the levels of its columns.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "sensitivity_table.h"

namespace fctable {

inline constexpr int kCalculatorRows = sensitivity::kTableRowCount;
inline constexpr int kCalculatorColumns = sensitivity::kLimitColumnCount;

// The rows of the paper's Table XII: b = 0, 0.5, ..., 4, then 5, 6, ..., 15.
inline constexpr std::array<double, kCalculatorRows> kPaperBackgrounds = {
    0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0,
    6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0};

// The calculator's four confidence levels, in the order of its columns.
inline constexpr std::array<double, kCalculatorColumns> kCalculatorLevels = {0.6827, 0.90, 0.95,
                                                                             0.99};

// Whether the levels are the calculator's four, in its order.
bool hasCalculatorLevels(std::span<const double> levels);

// Why a table of these backgrounds and levels cannot be a calculator table;
// the first reason in this order.
enum class LayoutMismatch { None, RowCount, Levels, NotIncreasing };

LayoutMismatch calculatorLayoutMismatch(std::span<const double> backgrounds,
                                        std::span<const double> levels);

}  // namespace fctable
