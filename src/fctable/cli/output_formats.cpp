/*
 * Turns computed results into the text fc-table writes: a CSV table or a JSON document from a
 * SensitivityGrid, or one bracketed interval, each built as a single string. Backgrounds and
 * levels go through shortestDecimal, and limit values through fixedDecimals with the caller's
 * digit count.
 */
#include "output_formats.h"

#include "decimal_text.h"

namespace fctable {

// Row i pairs backgrounds[i] with values[i]; values.at throws if there are fewer value rows than
// backgrounds.
std::string formatCsv(const SensitivityGrid& table, int digits) {
  std::string text = "b";
  for (const double level : table.levels) text += "," + shortestDecimal(level);
  text += "\n";
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    text += shortestDecimal(table.backgrounds[i]);
    for (const double value : table.values.at(i)) text += "," + fixedDecimals(value, digits);
    text += "\n";
  }
  return text;
}

std::string formatJson(const SensitivityGrid& table, const Conventions& conventions, int digits) {
  auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
  std::string text = "{\n  \"conventions\": {\"non_increasing\": " + flag(conventions.nonIncreasing) +
                     ", \"background_step\": " + shortestDecimal(conventions.backgroundStep) +
                     ", \"round_limits\": " + flag(conventions.roundLimits) +
                     ", \"mu_step\": " + shortestDecimal(conventions.muStep) + "},\n";
  text += "  \"levels\": [";
  for (std::size_t j = 0; j < table.levels.size(); ++j) {
    text += (j ? ", " : "") + shortestDecimal(table.levels[j]);
  }
  text += "],\n  \"rows\": [";
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    // Each row after the first begins with a comma and a newline, so no comma trails the last row.
    text += (i ? ",\n" : "\n");
    text += "    {\"b\": " + shortestDecimal(table.backgrounds[i]) + ", \"limits\": [";
    const std::vector<double>& row = table.values.at(i);
    for (std::size_t j = 0; j < row.size(); ++j) {
      text += (j ? ", " : "") + fixedDecimals(row[j], digits);
    }
    text += "]}";
  }
  // With no rows the array closes on the same line, giving "rows": [].
  text += table.backgrounds.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

std::string formatInterval(const MuInterval& interval, int digits) {
  return "[" + fixedDecimals(interval.lower, digits) + ", " +
         fixedDecimals(interval.upper, digits) + "]\n";
}

}  // namespace fctable
