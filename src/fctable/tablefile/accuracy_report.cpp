// How far the calculator's interpolation of a table file is from computed
// values, and the report that says so.
#include "accuracy_report.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "calculator_interpolation.h"
#include "decimal_text.h"

namespace fctable {
namespace {

// Where the table ends and the calculator extrapolates.
constexpr double kTableEnd = 15.0;

// Keeps the signed value of largest magnitude and its background; a tie keeps the earlier one.
// Since a Deviation starts at 0, a column whose differences are all zero keeps background 0.
void record(Deviation& deviation, double value, double background) {
  if (std::abs(value) > std::abs(deviation.value)) deviation = {value, background};
}

}  // namespace

std::vector<AccuracyRange> compareInterpolation(const CalculatorTable& table,
                                                const SensitivityGrid& computed) {
  if (!hasCalculatorLevels(computed.levels)) {
    throw std::invalid_argument("the comparison needs the calculator's four levels");
  }
  // Range 0 covers 0 to 15, while range 1 starts with to = 0 and widens to the largest background
  // above 15 that occurs.
  std::vector<AccuracyRange> ranges{{0.0, kTableEnd}, {kTableEnd, 0.0}};
  for (std::size_t i = 0; i < computed.backgrounds.size(); ++i) {
    const double b = computed.backgrounds[i];
    AccuracyRange& range = b <= kTableEnd ? ranges[0] : ranges[1];
    if (b > kTableEnd) range.to = std::max(range.to, b);
    ++range.points;
    // The background is narrowed to float, as the calculator holds it, before interpolating; a
    // failure there propagates as CalculatorTableError.
    const auto interpolated = calculatorInterpolation(table, static_cast<float>(b));
    for (std::size_t j = 0; j < interpolated.size(); ++j) {
      const double exact = computed.values.at(i).at(j);
      const double difference = static_cast<double>(interpolated[j]) - exact;
      record(range.columns[j].absolute, difference, b);
      // The relative deviation divides by the computed value, so an interpolation 0.1 above a
      // computed 2.0 records 0.05.
      record(range.columns[j].relative, difference / exact, b);
    }
  }
  // Ranges with no backgrounds are dropped, so the result holds zero, one or two ranges.
  std::erase_if(ranges, [](const AccuracyRange& range) { return range.points == 0; });
  return ranges;
}

std::string formatAccuracyReport(const std::vector<AccuracyRange>& ranges) {
  std::string text =
      "Calculator interpolation minus computed average upper limit:\n"
      "largest difference (at background b), per confidence level\n";
  for (const AccuracyRange& range : ranges) {
    // Only the first range starts at 0, which picks the "from" wording; the second reads "b above
    // 15 to ...".
    text += "\n" + printed(range.from == 0.0 ? "b from %g to %g" : "b above %g to %g", range.from,
                           range.to);
    text += " (" + std::to_string(range.points) + " backgrounds)\n";
    text += "  level      absolute (at b)         relative (at b)\n";
    for (std::size_t j = 0; j < range.columns.size(); ++j) {
      const ColumnAccuracy& column = range.columns[j];
      text += printed("  %5.2f%%  %+10.5f (%7.2f)", 100.0 * kCalculatorLevels[j],
                      column.absolute.value, column.absolute.background);
      text += printed("  %+9.4f%% (%7.2f)\n", 100.0 * column.relative.value,
                      column.relative.background);
    }
  }
  return text;
}

}  // namespace fctable
