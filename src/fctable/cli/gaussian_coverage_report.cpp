// The coverage of a Gaussian measurement's intervals at each mu, as text,
// CSV or JSON.
#include <algorithm>

#include "decimal_text.h"
#include "gaussian_reports.h"
#include "measurement_text.h"
#include "number_list.h"
#include "report_table.h"

namespace fctable {

// Rows follow the mus in the order given, values[i] being the coverage at mus[i].
std::string gaussianCoverageReport(const GaussianCoverage& coverage, const ReportStyle& style) {
  ReportTable table({{"mu", "", ColumnKind::Given}, {"coverage", "", ColumnKind::Fixed}});
  for (std::size_t i = 0; i < coverage.mus.size(); ++i) {
    table.addRow({coverage.mus[i], coverage.values[i]});
  }
  // The lowest over the mu given: between them it is the level too.
  const std::size_t lowest = static_cast<std::size_t>(
      std::min_element(coverage.values.begin(), coverage.values.end()) - coverage.values.begin());
  // With no values min_element returns end, so lowest equals the size and the text is "none";
  // among equal lowest values the first in the given order is named.
  const std::string lowestText =
      lowest < coverage.values.size()
          ? fixedDecimals(coverage.values[lowest], style.digits) + " at mu = " +
                givenValue(coverage.mus[lowest])
          : std::string("none");
  const std::string model = measurementLine(coverage.measurement, coverage.applied);
  const std::string what = "coverage of the " + percentText(coverage.cl) +
                           " CL intervals of a Gaussian measurement x";
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = measurementDocument(Command::GaussianCoverage, style, coverage.measurement,
                                          coverage.applied);
      document["cl"] = coverage.cl;
      document["probability_accuracy"] = coverage.probabilityAccuracy;
      document["results"] = table.json();
      // The minimum is written only when there is a value; with none the JSON simply has no
      // "minimum" key.
      if (lowest < coverage.values.size()) {
        document["minimum"] = {{"coverage", coverage.values[lowest]},
                               {"mu", coverage.mus[lowest]}};
      }
      return jsonText(document);
    }
    case OutputFormat::Csv:
      // The CSV comment line holds the lowest coverage as well, since the rows alone do not mark
      // it.
      return csvCommentLine(Command::GaussianCoverage,
                            what + " at each mu (to " + accuracyText(coverage.probabilityAccuracy) +
                                "); lowest over the mu given: " + lowestText,
                            model) +
             table.csv(style.digits);
    case OutputFormat::Text:
      break;
  }
  std::string title = what;
  // The text heading starts a sentence, so the lowercase 'c' that begins "coverage of the" is
  // replaced by a capital.
  title[0] = 'C';
  // The lowest coverage follows the table after a blank line, in the same digits as the rows.
  return textHeading(title + ": the probability that the interval holds the true mu (exact, to " +
                         accuracyText(coverage.probabilityAccuracy) +
                         "; x is continuous, so it is the level at every mu)",
                     model) +
         table.text(style.digits) + "\nlowest coverage over the mu given: " + lowestText + "\n";
}

}  // namespace fctable
