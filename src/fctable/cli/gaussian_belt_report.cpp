// The acceptance regions of a Gaussian measurement's belt as text, CSV or
// JSON.
#include "gaussian_reports.h"
#include "measurement_text.h"
#include "number_list.h"
#include "report_table.h"

namespace fctable {

// Builds one table of the regions and renders it in the format the style asks for: JSON puts the
// model in its document fields, CSV in a comment line above the rows, and text in a heading above
// aligned columns.
std::string gaussianBeltReport(const GaussianBelt& belt, const ReportStyle& style) {
  ReportTable table({{"mu", "", ColumnKind::Given},
                     {"x1", "", ColumnKind::Fixed},
                     {"x2", "", ColumnKind::Fixed},
                     {"probability", "P(x1..x2)", ColumnKind::Fixed}});
  // Rows keep the order of belt.regions as stored, one per mu, with no sorting by mu as the plot
  // does.
  for (const GaussianRegion& region : belt.regions) {
    table.addRow({region.mu, region.x1, region.x2, region.probability});
  }
  // The model line is built once and used only by the CSV and text branches; JSON takes the
  // measurement through measurementDocument instead.
  const std::string model = measurementLine(belt.measurement, belt.applied);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = measurementDocument(Command::GaussianBelt, style, belt.measurement, belt.applied);
      document["cl"] = belt.cl;
      document["probability_accuracy"] = belt.probabilityAccuracy;
      document["results"] = table.json();
      return jsonText(document);
    }
    // The CSV comment line carries the accuracy of the probabilities and the level, so a file read
    // alone still says what its rows mean.
    case OutputFormat::Csv:
      return csvCommentLine(Command::GaussianBelt,
                            "acceptance region [x1, x2] of each mu and its probability "
                            "P(x1 <= x <= x2 | mu) (to " +
                                accuracyText(belt.probabilityAccuracy) + "), cl = " +
                                givenValue(belt.cl),
                            model) +
             table.csv(style.digits);
    // Text leaves the switch and is written by the return below, so every format returns from this
    // function.
    case OutputFormat::Text:
      break;
  }
  return textHeading("Acceptance regions [x1, x2] of the " + percentText(belt.cl) +
                         " CL belt of a Gaussian measurement x (probabilities to " +
                         accuracyText(belt.probabilityAccuracy) + ")",
                     model) +
         table.text(style.digits);
}

}  // namespace fctable
