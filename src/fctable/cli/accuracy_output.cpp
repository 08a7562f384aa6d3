// The accuracy report as text, CSV or JSON, saying which table and which
// conventions were compared.
#include "calculator_layout.h"
#include "conventions_text.h"
#include "json_text.h"
#include "reports.h"

namespace fctable {

std::string accuracyOutput(const std::vector<AccuracyRange>& ranges, const std::string& table,
                           const AppliedConventions& applied, const ReportStyle& style) {
  const std::string conventions = "computed values: " + conventionsLine(applied, style.uncertainties);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Accuracy, style, applied);
      document["table"] = table;
      Json results = Json::array();
      for (const AccuracyRange& range : ranges) {
        for (std::size_t j = 0; j < range.columns.size(); ++j) {
          const ColumnAccuracy& column = range.columns[j];
          results.push_back({{"b_from", range.from},
                             {"b_to", range.to},
                             {"backgrounds", range.points},
                             {"cl", kCalculatorLevels[j]},
                             {"absolute", column.absolute.value},
                             {"absolute_at_b", column.absolute.background},
                             {"relative", column.relative.value},
                             {"relative_at_b", column.relative.background}});
        }
      }
      document["results"] = std::move(results);
      return jsonText(document);
    }
    case OutputFormat::Csv: {
      std::string text = csvCommentLine(
          Command::Accuracy,
          "largest difference, calculator interpolation of " + table +
              " minus computed, absolute and relative, and the background where, over b in "
              "(b_from, b_to] (b = 0 included)",
          conventions);
      text += "b_from,b_to,backgrounds,cl,absolute,absolute_at_b,relative,relative_at_b\n";
      for (const AccuracyRange& range : ranges) {
        for (std::size_t j = 0; j < range.columns.size(); ++j) {
          const ColumnAccuracy& column = range.columns[j];
          text += givenValue(range.from) + "," + givenValue(range.to) + "," +
                  std::to_string(range.points) + "," + givenValue(kCalculatorLevels[j]) + "," +
                  givenValue(column.absolute.value) + "," + givenValue(column.absolute.background) +
                  "," + givenValue(column.relative.value) + "," +
                  givenValue(column.relative.background) + "\n";
        }
      }
      return text;
    }
    case OutputFormat::Text:
      break;
  }
  return "Table interpolated: " + table + "\n" + conventions + "\n\n" +
         formatAccuracyReport(ranges);
}

}  // namespace fctable
