// The accuracy report as text, CSV or JSON, saying which table and which
// conventions were compared.
#include "calculator_layout.h"
#include "conventions_text.h"
#include "json_text.h"
#include "report_table.h"
#include "reports.h"

namespace fctable {

// Fills one row per range and level, then renders according to style.format: JSON holds the table
// name and the rows, CSV is a comment line followed by the rows at style.digits, and text reuses
// formatAccuracyReport instead of the rows.
std::string accuracyOutput(const std::vector<AccuracyRange>& ranges, const std::string& tableName,
                           const AppliedConventions& applied, const ReportStyle& style) {
  // Used only by the CSV comment and the text heading; JSON receives the applied conventions
  // through reportDocument.
  const std::string conventions = "computed values: " + conventionsLine(applied, style.uncertainties);
  ReportTable table({{"b_from", "", ColumnKind::Given},
                     {"b_to", "", ColumnKind::Given},
                     {"backgrounds", "", ColumnKind::Whole},
                     {"cl", "", ColumnKind::Given},
                     {"absolute", "", ColumnKind::Given},
                     {"absolute_at_b", "", ColumnKind::Given},
                     {"relative", "", ColumnKind::Given},
                     {"relative_at_b", "", ColumnKind::Given}});
  for (const AccuracyRange& range : ranges) {
    for (std::size_t j = 0; j < range.columns.size(); ++j) {
      const ColumnAccuracy& column = range.columns[j];
      // Each range gives four rows, one per calculator level, so two ranges give eight rows; the
      // background count is narrowed to int for its Whole column.
      table.addRow({range.from, range.to, static_cast<int>(range.points), kCalculatorLevels[j],
                    column.absolute.value, column.absolute.background, column.relative.value,
                    column.relative.background});
    }
  }
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Accuracy, style, applied);
      document["table"] = tableName;
      document["results"] = table.json();
      return jsonText(document);
    }
    case OutputFormat::Csv:
      return csvCommentLine(
                 Command::Accuracy,
                 "largest difference, calculator interpolation of " + tableName +
                     " minus computed, absolute and relative, and the background where, over b "
                     "in (b_from, b_to] (b = 0 included)",
                 conventions) +
             table.csv(style.digits);
    case OutputFormat::Text:
      // Text leaves the switch and is built by the return below it.
      break;
  }
  return "Table interpolated: " + tableName + "\n" + conventions + "\n\n" +
         formatAccuracyReport(ranges);
}

}  // namespace fctable
