/*
 * Turns a SensitivityTable into the text fc-table writes: the calculator's table file, CSV, JSON,
 * and a single interval. formatCalculatorTable builds eight header lines (two fixed, three from
 * constructionLines, three naming the columns) and then one row per background. Whether the
 * shipped paper header is used depends on isPaperTable and the default Conventions together. The
 * table file writes backgrounds through tableBackground. CSV and JSON write backgrounds and levels
 * with shortestDecimal and values with fixed at the caller's digits. Each formatter only builds
 * and returns a string.
 */
#include "table_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "paper_table.h"

namespace fctable {
namespace {

// Rounds as printf's "%.*f" does, on the binary value of the double.
std::string fixed(double value, int digits) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

// One decimal, as the paper prints b, unless the background needs more to be
// read back within 1e-9.
std::string tableBackground(double background) {
  // Tries 1 to 8 decimals and keeps the first text that parses back within 1e-9. So 2.5 stops at
  // "2.5", while 0.25 is 0.05 off at one decimal and comes out as "0.25" at two; nine decimals are
  // the fallback.
  for (int digits = 1; digits < 9; ++digits) {
    const std::string text = fixed(background, digits);
    if (std::abs(std::stod(text) - background) <= 1e-9) return text;
  }
  return fixed(background, 9);
}

// The four-iterator std::equal also compares lengths, so only exactly the 20 paper backgrounds,
// equal as doubles and in order, count.
bool isPaperTable(const SensitivityTable& table) {
  return std::equal(table.backgrounds.begin(), table.backgrounds.end(), kPaperBackgrounds.begin(),
                    kPaperBackgrounds.end());
}

// The header of the table file shipped with the calculator, which the
// default table reproduces: its published values come out exactly.
constexpr std::string_view kPaperHeader[3] = {
    "Published: 90.00% column, 68.27% for b = 0.0-4.0, the b = 0.0 row.",
    "Other 49 values recomputed with the paper's construction, made",
    "non-increasing in b, each limit rounded to 0.01 before averaging.",
};

std::vector<std::string> constructionLines(const SensitivityTable& table,
                                           const Conventions& conventions) {
  // Both branches yield three lines, which keeps the calculator header at eight lines; the paper
  // header needs the paper rows and default conventions together.
  if (isPaperTable(table) && conventions == Conventions{}) {
    return {std::string(kPaperHeader[0]), std::string(kPaperHeader[1]),
            std::string(kPaperHeader[2])};
  }
  std::vector<std::string> lines;
  lines.push_back("Computed by fc-table with the paper's construction, mu step " +
                  shortestDecimal(conventions.muStep) + ",");
  // The step of b' is named only when the non-increasing pass is on.
  if (conventions.nonIncreasing) {
    lines.push_back("made non-increasing in b (largest over b' in [b, b+1], step " +
                    shortestDecimal(conventions.backgroundStep) + "),");
  } else {
    lines.push_back("not made non-increasing in b,");
  }
  lines.push_back(conventions.roundLimits ? "each limit rounded to 0.01 before averaging."
                                          : "limits not rounded before averaging.");
  return lines;
}

}  // namespace

std::string shortestDecimal(double value) {
  char buffer[64];
  // to_chars without a format gives the shortest text that reads back as the same double, so
  // 0.6827 stays "0.6827"; 64 bytes hold any double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string formatCalculatorTable(const SensitivityTable& table, const Conventions& conventions) {
  // The levels must equal the calculator's four exactly and in order, since the column header
  // written below is fixed text.
  if (!std::equal(table.levels.begin(), table.levels.end(), kCalculatorLevels.begin(),
                  kCalculatorLevels.end())) {
    throw std::invalid_argument("a calculator table needs the calculator's four levels");
  }
  std::string text;
  auto line = [&text](std::string_view content) {
    text.append(content);
    text.push_back('\n');
  };
  line("Feldman-Cousins average upper limits (sensitivities), Poisson + known b");
  line(isPaperTable(table) ? "G.J. Feldman, R.D. Cousins, PRD 57(1998)3873, Table XII"
                           : "G.J. Feldman, R.D. Cousins, PRD 57(1998)3873, rows chosen by user");
  for (const std::string& construction : constructionLines(table, conventions)) line(construction);
  line("Columns: background b, then average upper limit at the confidence level");
  line("      b  68.27%  90.00%  95.00%  99.00%");
  line(std::string(71, '-'));
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    std::string row = tableBackground(table.backgrounds[i]);
    // Each row gets one value per level with two decimals, taken from table.values[i] without a
    // bounds check.
    for (const double value : table.values[i]) row += " " + fixed(value, 2);
    line(row);
  }
  return text;
}

std::string formatCsv(const SensitivityTable& table, int digits) {
  std::string text = "b";
  // Levels in the header use shortestDecimal, so 0.9 prints as "0.9" and 0.6827 as "0.6827".
  for (const double level : table.levels) text += "," + shortestDecimal(level);
  text += "\n";
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    text += shortestDecimal(table.backgrounds[i]);
    for (const double value : table.values[i]) text += "," + fixed(value, digits);
    text += "\n";
  }
  return text;
}

std::string formatJson(const SensitivityTable& table, const Conventions& conventions, int digits) {
  auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
  std::string text = "{\n  \"conventions\": {\"non_increasing\": " + flag(conventions.nonIncreasing) +
                     ", \"background_step\": " + shortestDecimal(conventions.backgroundStep) +
                     ", \"round_limits\": " + flag(conventions.roundLimits) +
                     ", \"mu_step\": " + shortestDecimal(conventions.muStep) + "},\n";
  text += "  \"levels\": [";
  for (std::size_t j = 0; j < table.levels.size(); ++j) {
    // The (j ? ", " : "") prefix puts separators only between items.
    text += (j ? ", " : "") + shortestDecimal(table.levels[j]);
  }
  text += "],\n  \"rows\": [";
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    text += (i ? ",\n" : "\n");
    text += "    {\"b\": " + shortestDecimal(table.backgrounds[i]) + ", \"limits\": [";
    for (std::size_t j = 0; j < table.values[i].size(); ++j) {
      text += (j ? ", " : "") + fixed(table.values[i][j], digits);
    }
    text += "]}";
  }
  // With no rows the array closes right after its bracket, as "rows": []. Otherwise each row sits
  // on its own indented line, and the closing bracket gets a line too.
  text += table.backgrounds.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

std::string formatInterval(const MuInterval& interval, int digits) {
  return "[" + fixed(interval.lower, digits) + ", " + fixed(interval.upper, digits) + "]\n";
}

}  // namespace fctable
