// Whether a table fits the layout the calculator reads.
#include "calculator_layout.h"

#include <algorithm>
#include <functional>

namespace fctable {

bool hasCalculatorLevels(std::span<const double> levels) {
  // Exact comparison including length, so a fifth level, or 0.683 in place of 0.6827, fails.
  return std::equal(levels.begin(), levels.end(), kCalculatorLevels.begin(),
                    kCalculatorLevels.end());
}

LayoutMismatch calculatorLayoutMismatch(std::span<const double> backgrounds,
                                        std::span<const double> levels) {
  if (backgrounds.size() != kPaperBackgrounds.size()) return LayoutMismatch::RowCount;
  if (!hasCalculatorLevels(levels)) return LayoutMismatch::Levels;
  // greater_equal finds the first pair that does not strictly rise, so a repeated background such
  // as 0.5, 0.5 counts as NotIncreasing.
  if (std::adjacent_find(backgrounds.begin(), backgrounds.end(), std::greater_equal<>()) !=
      backgrounds.end()) {
    return LayoutMismatch::NotIncreasing;
  }
  return LayoutMismatch::None;
}

}  // namespace fctable
