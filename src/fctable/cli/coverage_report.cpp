// The coverage at each mu, and the lowest coverage, as text, CSV or JSON.
#include <algorithm>

#include "conventions_text.h"
#include "decimal_text.h"
#include "number_list.h"
#include "report_table.h"
#include "reports.h"

namespace fctable {
namespace {

// "0.9000 just below mu = 0.1519 (its limit as mu rises to it)".
std::string minimumText(const CoverageResult& coverage, int digits) {
  // Side tells whether the minimum is a one-sided limit at a jump; At means the value is taken at
  // mu itself.
  const CoverageMinimum& lowest = coverage.minimum;
  // mu always gets at least four decimals, so with digits 2 it still prints as 0.1519 while the
  // coverage prints as 0.90.
  const std::string mu = fixedDecimals(lowest.mu, std::max(digits, 4));
  const std::string value = fixedDecimals(lowest.coverage, digits);
  switch (lowest.side) {
    case CoverageMinimum::Side::Above:
      return value + " just above mu = " + mu + " (its limit as mu falls to it)";
    case CoverageMinimum::Side::Below:
      return value + " just below mu = " + mu + " (its limit as mu rises to it)";
    case CoverageMinimum::Side::At:
      // At, and any side the cases do not cover, falls through to the plain "at mu" wording.
      break;
  }
  return value + " at mu = " + mu;
}

std::string rangeText(const CoverageResult& coverage) {
  return "mu from " + givenValue(coverage.from) + " to " + givenValue(coverage.to);
}

}  // namespace

std::string coverageReport(const CoverageResult& coverage, const ReportStyle& style) {
  ReportTable table({{"mu", "", ColumnKind::Given}, {"coverage", "", ColumnKind::Fixed}});
  // mus and values are read at the same index, so values must be at least as long as mus.
  for (std::size_t i = 0; i < coverage.mus.size(); ++i) {
    table.addRow({coverage.mus[i], coverage.values[i]});
  }
  const std::string conventions = conventionsLine(coverage.applied, style.uncertainties);
  const std::string what = "coverage of the " + percentText(coverage.cl) +
                           " CL intervals, b = " + givenValue(coverage.background);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Coverage, style, coverage.applied);
      document["b"] = coverage.background;
      document["cl"] = coverage.cl;
      // The accuracy reported is the fixed Poisson-sum accuracy, not a value stored with this
      // result.
      document["probability_accuracy"] = kPoissonSumAccuracy;
      document["results"] = table.json();
      const CoverageMinimum& lowest = coverage.minimum;
      // approached_from stays null for a minimum taken at mu itself.
      Json side = nullptr;
      if (lowest.side == CoverageMinimum::Side::Above) side = "above";
      if (lowest.side == CoverageMinimum::Side::Below) side = "below";
      document["minimum"] = {{"coverage", lowest.coverage},
                             {"mu", lowest.mu},
                             {"approached_from", side},
                             {"mu_from", coverage.from},
                             {"mu_to", coverage.to}};
      return jsonText(document);
    }
    case OutputFormat::Csv:
      return csvCommentLine(Command::Coverage,
                            what + " at each mu (exact, to " +
                                accuracyText(kPoissonSumAccuracy) + "); lowest over " + rangeText(coverage) + ": " +
                                minimumText(coverage, style.digits),
                            conventions) +
             table.csv(style.digits);
    case OutputFormat::Text:
      break;
  }
  std::string title = what;
  // Capitalises the leading "coverage" of what for the text heading.
  title[0] = 'C';
  return textHeading(title + ": the probability that the interval holds the true mu (exact, to " +
                         accuracyText(kPoissonSumAccuracy) + ")",
                     conventions) +
         table.text(style.digits) + "\nlowest coverage for " + rangeText(coverage) + ": " +
         minimumText(coverage, style.digits) + "\n";
}

}  // namespace fctable
