/*
 * Reads a table file in single precision as the calculator does, reproduces the calculator's
 * divided-difference interpolation in sqrt(b), and measures how far that interpolation lies from
 * computed average upper limits. readCalculatorTable builds the CalculatorTable that
 * calculatorInterpolation consumes. compareInterpolation calls the interpolation once per computed
 * background. It sorts each background into the range b <= 15 or b > 15 and keeps, per level, the
 * largest absolute and relative difference. formatAccuracyReport turns those ranges into the
 * printed report.
 */
#include "accuracy_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "divdif.h"
#include "paper_table.h"

namespace fctable {
namespace {

// Lines skipped before the numbers; each must end in a newline, or the read throws.
constexpr int kHeaderLines = 8;
// The calculator interpolates quadratically up to this background.
constexpr float kQuadraticUpTo = 16.0f;
// Where the table ends and the calculator extrapolates.
constexpr double kTableEnd = 15.0;

// Keeps whichever deviation has the larger magnitude, sign included; on a tie the earlier
// background stays, and if every difference is 0 the background stays 0.
void record(Deviation& deviation, double value, double background) {
  if (std::abs(value) > std::abs(deviation.value)) deviation = {value, background};
}

template <typename... Values>
std::string printed(const char* format, Values... values) {
  char buffer[160];
  const int length = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

CalculatorTable readCalculatorTable(std::string_view text) {
  std::size_t at = 0;
  for (int i = 0; i < kHeaderLines; ++i) {
    at = text.find('\n', at);
    // Fewer than 8 newline-ended lines, for example an empty text, throws before any number is
    // read.
    if (at == std::string_view::npos) throw std::invalid_argument("table has no 8 header lines");
    ++at;
  }
  // strtof rounds the decimal to the nearest float, as the calculator's read does.
  const std::string rows(text.substr(at));
  // Copied into a std::string so that strtof sees a terminating null, which a string_view need not
  // have.
  const char* cursor = rows.c_str();
  CalculatorTable table;
  // Line breaks are only whitespace to strtof, so the 100 numbers are read as one stream; a row
  // need not sit on one line, and text after the 100th number is ignored.
  auto next = [&cursor]() {
    char* end = nullptr;
    const float value = std::strtof(cursor, &end);
    if (end == cursor) throw std::invalid_argument("table row is not five numbers");
    cursor = end;
    return value;
  };
  for (std::size_t i = 0; i < kCalculatorRows; ++i) {
    table.background[i] = next();
    for (auto& column : table.columns) column[i] = next();
    // The interpolation runs in sqrt(b), so each row's abscissa is computed once here, in double,
    // then rounded to float.
    table.sqrtBackground[i] = static_cast<float>(std::sqrt(static_cast<double>(table.background[i])));
  }
  return table;
}

std::array<float, kCalculatorColumns> calculatorInterpolation(const CalculatorTable& table,
                                                              float background) {
  // Quadratic up to and including 16, linear above: b = 16 gives order 2, b = 16.5 gives order 1.
  const int order = background > kQuadraticUpTo ? 1 : 2;
  // Rounded the same way as sqrtBackground, so a b equal to a table row lands exactly on its
  // abscissa.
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

std::vector<AccuracyRange> compareInterpolation(const CalculatorTable& table,
                                                const SensitivityTable& computed) {
  // Columns are matched to levels by position, so both the values and the order of the four levels
  // must agree.
  if (!std::equal(computed.levels.begin(), computed.levels.end(), kCalculatorLevels.begin(),
                  kCalculatorLevels.end())) {
    throw std::invalid_argument("the comparison needs the calculator's four levels");
  }
  // The first range is fixed at [0, 15]; the second starts with to = 0 and grows to the largest
  // background above 15 that is seen.
  std::vector<AccuracyRange> ranges{{0.0, kTableEnd}, {kTableEnd, 0.0}};
  for (std::size_t i = 0; i < computed.backgrounds.size(); ++i) {
    const double b = computed.backgrounds[i];
    // b = 15 itself counts in the first range.
    AccuracyRange& range = b <= kTableEnd ? ranges[0] : ranges[1];
    if (b > kTableEnd) range.to = std::max(range.to, b);
    ++range.points;
    const auto interpolated = calculatorInterpolation(table, static_cast<float>(b));
    for (std::size_t j = 0; j < interpolated.size(); ++j) {
      const double exact = computed.values[i][j];
      const double difference = static_cast<double>(interpolated[j]) - exact;
      record(range.columns[j].absolute, difference, b);
      // The relative difference divides by the computed value, which the header requires to be
      // positive.
      record(range.columns[j].relative, difference / exact, b);
    }
  }
  // A range that received no backgrounds is dropped, so a grid wholly at or below 15 yields one
  // range.
  std::erase_if(ranges, [](const AccuracyRange& range) { return range.points == 0; });
  return ranges;
}

std::string formatAccuracyReport(const std::vector<AccuracyRange>& ranges) {
  std::string text =
      "Calculator interpolation minus computed average upper limit:\n"
      "largest difference (at background b), per confidence level\n";
  for (const AccuracyRange& range : ranges) {
    // Only the first range has from == 0, which is how it gets the wording "from" rather than
    // "above".
    text += "\n" + printed(range.from == 0.0 ? "b from %g to %g" : "b above %g to %g", range.from,
                           range.to);
    text += " (" + std::to_string(range.points) + " backgrounds)\n";
    text += "  level      absolute (at b)         relative (at b)\n";
    for (std::size_t j = 0; j < range.columns.size(); ++j) {
      const ColumnAccuracy& column = range.columns[j];
      // Levels and relative differences are scaled to percent: level 0.9 prints as 90.00%.
      text += printed("  %5.2f%%  %+10.5f (%7.2f)", 100.0 * kCalculatorLevels[j],
                      column.absolute.value, column.absolute.background);
      text += printed("  %+9.4f%% (%7.2f)\n", 100.0 * column.relative.value,
                      column.relative.background);
    }
  }
  return text;
}

}  // namespace fctable
