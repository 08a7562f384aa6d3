// The average upper limits as text, CSV or JSON.
#include "conventions_text.h"
#include "decimal_text.h"
#include "json_text.h"
#include "number_list.h"
#include "reports.h"
#include "text_table.h"

namespace fctable {

std::string sensitivityReport(const SensitivityGrid& grid, const ReportStyle& style) {
  const std::string conventions = conventionsLine(grid.applied, style.uncertainties);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Sensitivity, style, grid.applied);
      Json results = Json::array();
      for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
        for (std::size_t j = 0; j < grid.levels.size(); ++j) {
          results.push_back({{"b", grid.backgrounds[i]},
                             {"cl", grid.levels[j]},
                             {"average_upper_limit", grid.values[i][j]}});
        }
      }
      document["results"] = std::move(results);
      return jsonText(document);
    }
    case OutputFormat::Csv: {
      std::string text = csvCommentLine(
          Command::Sensitivity,
          "average upper limit of mu at each background b (rows) and confidence level (columns)",
          conventions);
      text += "b";
      for (const double level : grid.levels) text += "," + givenValue(level);
      text += "\n";
      for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
        text += givenValue(grid.backgrounds[i]);
        for (const double value : grid.values[i]) text += "," + fixedDecimals(value, style.digits);
        text += "\n";
      }
      return text;
    }
    case OutputFormat::Text:
      break;
  }
  TextTable table;
  std::vector<std::string> header{"b"};
  for (const double level : grid.levels) header.push_back(percentText(level));
  table.addRow(std::move(header));
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    std::vector<std::string> row{givenValue(grid.backgrounds[i])};
    for (const double value : grid.values[i]) row.push_back(fixedDecimals(value, style.digits));
    table.addRow(std::move(row));
  }
  return textHeading(std::string("Average upper limits of mu (sensitivities): ") +
                         (style.uncertainties.known() ? "known" : "nominal") +
                         " background b, no true signal",
                     conventions) +
         table.text();
}

}  // namespace fctable
