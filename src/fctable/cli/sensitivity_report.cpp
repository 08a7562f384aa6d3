// The average upper limits as text, CSV or JSON.
#include "conventions_text.h"
#include "report_table.h"
#include "reports.h"

namespace fctable {

// A row per background and level, backgrounds outermost. JSON writes these flat rows, while CSV
// and text pivot them into a row per b and a column per cl. Backgrounds {0, 1} and levels {0.9,
// 0.95} give a CSV header of "b" and the two levels as CSV writes them, then a line per
// background.
std::string sensitivityReport(const SensitivityGrid& grid, const ReportStyle& style) {
  ReportTable table({{"b", "", ColumnKind::Given},
                     {"cl", "", ColumnKind::Level},
                     {"average_upper_limit", "", ColumnKind::Fixed}});
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < grid.levels.size(); ++j) {
      table.addRow({grid.backgrounds[i], grid.levels[j], grid.values[i][j]});
    }
  }
  const std::string conventions = conventionsLine(grid.applied, style.uncertainties);
  // Json and Csv return from inside the switch. Text breaks out of it to the heading and pivoted
  // text below.
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Sensitivity, style, grid.applied);
      document["results"] = table.json();
      return jsonText(document);
    }
    case OutputFormat::Csv:
      return csvCommentLine(
                 Command::Sensitivity,
                 "average upper limit of mu at each background b (rows) and confidence level "
                 "(columns)",
                 conventions) +
             table.pivotCsv("b", "cl", "average_upper_limit", style.digits);
    case OutputFormat::Text:
      break;
  }
  // The title says "known" or "nominal" background according to the uncertainties' known().
  return textHeading(std::string("Average upper limits of mu (sensitivities): ") +
                         (style.uncertainties.known() ? "known" : "nominal") +
                         " background b, no true signal",
                     conventions) +
         table.pivotText("b", "cl", "average_upper_limit", style.digits);
}

// bands.bands[i][j] is read with the same indices as grid.values, so the band grid must match the
// sensitivity grid's shape. With several values per row the table is written flat, not pivoted;
// the two "to" headings follow their "from" columns.
std::string bandsReport(const SensitivityGrid& grid, const BandsGrid& bands,
                        const ReportStyle& style) {
  ReportTable table({{"b", "", ColumnKind::Given},
                     {"cl", "", ColumnKind::Level},
                     {"average_upper_limit", "average", ColumnKind::Fixed},
                     {"median_upper_limit", "median", ColumnKind::Fixed},
                     {"lower_68", "68.27% from", ColumnKind::Fixed},
                     {"upper_68", "to", ColumnKind::Fixed},
                     {"lower_95", "95% from", ColumnKind::Fixed},
                     {"upper_95", "to", ColumnKind::Fixed}});
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < grid.levels.size(); ++j) {
      const UpperLimitBands& band = bands.bands[i][j];
      table.addRow({grid.backgrounds[i], grid.levels[j], grid.values[i][j], band.median,
                    band.narrowLower, band.narrowUpper, band.wideLower, band.wideUpper});
    }
  }
  const std::string conventions = conventionsLine(grid.applied, style.uncertainties);
  const std::string what =
      "upper limits of mu under background only: the average, the median and the central "
      "68.27% and 95% bands (quantiles of UL(n) over the counts without signal)";
  switch (style.format) {
    case OutputFormat::Json: {
      // The bands report is filed under the same command as the averages.
      Json document = reportDocument(Command::Sensitivity, style, grid.applied);
      document["results"] = table.json();
      return jsonText(document);
    }
    // The CSV comment reuses the description, adding where the values stand; the rows follow
    // unpivoted with all eight columns.
    case OutputFormat::Csv:
      return csvCommentLine(Command::Sensitivity, what + ", at each background b and level cl",
                            conventions) +
             table.csv(style.digits);
    case OutputFormat::Text:
      break;
  }
  return textHeading(std::string("Upper limits of mu: ") +
                         (style.uncertainties.known() ? "known" : "nominal") +
                         " background b, no true signal; the average, the median and the "
                         "central bands",
                     conventions) +
         table.text(style.digits);
}

}  // namespace fctable
