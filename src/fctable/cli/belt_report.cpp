// The acceptance regions of a belt as text, CSV or JSON.
#include "conventions_text.h"
#include "number_list.h"
#include "report_table.h"
#include "reports.h"

namespace fctable {
namespace {

// True as soon as one region leaves out a count; a belt with no regions gives false and so the
// four-column table.
bool anyHole(const Belt& belt) {
  for (const BeltRegion& region : belt.regions) {
    if (!region.missing.empty()) return true;
  }
  return false;
}

}  // namespace

// Builds one row per region in belt order, then renders the table by style.format. JSON adds b, cl
// and the probability accuracy to the common document. CSV puts the description and conventions in
// a comment line above the table. Text leaves the switch and gets a heading and the table.
std::string beltReport(const Belt& belt, const ReportStyle& style) {
  // With uncertainties a region can leave out counts between n1 and n2: a
  // last column names them, and the probability is that of the region.
  const bool holes = anyHole(belt);
  std::vector<Column> columns{{"mu", "", ColumnKind::Given},
                              {"n1", "", ColumnKind::Whole},
                              {"n2", "", ColumnKind::Whole},
                              {"probability", holes ? "P(region)" : "P(n1..n2)", ColumnKind::Fixed}};
  // The hole column goes on every row or on none, so rows stay as wide as the columns; a region
  // without holes still gets its empty list.
  if (holes) columns.push_back({"missing", "hole (counts left out)", ColumnKind::Counts});
  ReportTable table(std::move(columns));
  for (const BeltRegion& region : belt.regions) {
    std::vector<Cell> row{region.mu, region.counts.low, region.counts.high, region.probability};
    if (holes) row.emplace_back(region.missing);
    table.addRow(std::move(row));
  }
  // Built once before the switch because the CSV and text branches both use it; the JSON branch
  // does not.
  const std::string conventions = conventionsLine(belt.applied, style.uncertainties);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Belt, style, belt.applied);
      document["b"] = belt.background;
      document["cl"] = belt.cl;
      document["probability_accuracy"] = belt.probabilityAccuracy;
      document["results"] = table.json();
      return jsonText(document);
    }
    case OutputFormat::Csv:
      return csvCommentLine(Command::Belt,
                            "acceptance region [n1, n2] of each mu and its probability "
                            "P(n1..n2 | mu + b) (to " +
                                accuracyText(belt.probabilityAccuracy) + "), b = " +
                                givenValue(belt.background) + ", cl = " + givenValue(belt.cl),
                            conventions) +
             table.csv(style.digits);
    // Text breaks out of the switch to the final return, as does any format value the cases do not
    // cover.
    case OutputFormat::Text:
      break;
  }
  return textHeading("Acceptance regions [n1, n2] of the " + percentText(belt.cl) +
                         " CL belt, b = " + givenValue(belt.background) +
                         " (probabilities to " + accuracyText(belt.probabilityAccuracy) + ")",
                     conventions) +
         table.text(style.digits);
}

}  // namespace fctable
