// The text of the calculator's table file.
#include "table_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "calculator_layout.h"
#include "decimal_text.h"

namespace fctable {
namespace {

// One decimal, as the paper prints b, unless the background needs more to be
// read back within 1e-9.
std::string tableBackground(double background) {
  // For 1.25, one decimal gives "1.2", which is 0.05 away, so the loop stops at two decimals with
  // "1.25"; a value needing more than eight decimals gets nine.
  for (int digits = 1; digits < 9; ++digits) {
    const std::string text = fixedDecimals(background, digits);
    if (std::abs(std::stod(text) - background) <= 1e-9) return text;
  }
  return fixedDecimals(background, 9);
}

bool isPaperTable(const SensitivityGrid& table) {
  // Lengths are compared too, so a table with 19 or 21 rows is never the paper table, even if its
  // start matches.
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

std::vector<std::string> constructionLines(const SensitivityGrid& table,
                                           const Conventions& conventions) {
  // The shipped header is used only with the paper rows and default Conventions. Any other
  // combination falls through to three lines of its own, which keeps the header at eight lines.
  if (isPaperTable(table) && conventions == Conventions{}) {
    return {std::string(kPaperHeader[0]), std::string(kPaperHeader[1]),
            std::string(kPaperHeader[2])};
  }
  std::vector<std::string> lines;
  lines.emplace_back("Computed by fc-table with the paper's construction, exact in mu,");
  // A supremum reading over the window has no step to report, so only the stepped reading names
  // backgroundStep.
  if (conventions.nonIncreasing && conventions.reading == WindowReading::Supremum) {
    lines.emplace_back("made non-increasing in b (supremum over b' in [b, b+1]),");
  } else if (conventions.nonIncreasing) {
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

std::string formatCalculatorTable(const SensitivityGrid& table, const Conventions& conventions) {
  // The column header written below is fixed text for the four calculator levels, so other levels
  // are refused rather than mislabelled.
  if (!hasCalculatorLevels(table.levels)) {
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
  // Rows follow table.backgrounds in their given order; nothing is sorted here.
  for (std::size_t i = 0; i < table.backgrounds.size(); ++i) {
    std::string row = tableBackground(table.backgrounds[i]);
    // values.at throws std::out_of_range if there are fewer value rows than backgrounds.
    for (const double value : table.values.at(i)) row += " " + fixedDecimals(value, 2);
    line(row);
  }
  return text;
}

}  // namespace fctable
