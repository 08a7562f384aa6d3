// The intervals of a Gaussian measurement's x as text, CSV or JSON.
#include "gaussian_reports.h"
#include "measurement_text.h"
#include "number_list.h"
#include "report_table.h"

namespace fctable {
namespace {

// "no mu accepts x = -3 at level 30%: its confidence set is empty", for
// each such x.
std::vector<std::string> emptySetNotes(const GaussianIntervalGrid& grid) {
  std::vector<std::string> notes;
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    // Notes run level by level and, within a level, in the order of the grid's x.
    for (const GaussianInterval& interval : grid.intervals[j]) {
      if (!interval.empty()) continue;
      notes.push_back("no mu accepts x = " + givenValue(interval.x) + " at level " +
                      percentText(grid.levels[j]) + ": its confidence set is empty");
    }
  }
  return notes;
}

}  // namespace

std::string gaussianIntervalReport(const GaussianIntervalGrid& grid, const ReportStyle& style) {
  ReportTable table({{"x", "", ColumnKind::Given},
                     {"cl", "", ColumnKind::Level},
                     {"lower", "", ColumnKind::Fixed},
                     {"upper", "", ColumnKind::Fixed}});
  // Rows are grouped by level: every x at the first level, then every x at the next; an empty
  // interval still gets its row, its lower and upper as stored.
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    for (const GaussianInterval& interval : grid.intervals[j]) {
      table.addRow({interval.x, grid.levels[j], interval.lower, interval.upper});
    }
  }
  // The notes are found once and used by all three formats.
  const std::vector<std::string> notes = emptySetNotes(grid);
  const std::string model = measurementLine(grid.measurement, grid.applied);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document =
          measurementDocument(Command::GaussianInterval, style, grid.measurement, grid.applied);
      document["results"] = table.json();
      // The "notes" key appears only when some set is empty.
      if (!notes.empty()) document["notes"] = notes;
      return jsonText(document);
    }
    case OutputFormat::Csv: {
      std::string text =
          csvCommentLine(Command::GaussianInterval,
                         "interval [lower, upper] of mu for measured x at level cl", model) +
          table.csv(style.digits);
      // In CSV the notes follow the rows as "# " comment lines, so a reader that skips comments
      // sees only the table.
      for (const std::string& note : notes) text += "# " + note + "\n";
      return text;
    }
    case OutputFormat::Text:
      break;
  }
  std::string text =
      textHeading("Confidence intervals [lower, upper] of mu for measured x", model) +
      table.text(style.digits);
  // In text a blank line sets the notes apart from the table, each starting with "none: ".
  if (!notes.empty()) text += "\n";
  for (const std::string& note : notes) text += "none: " + note + "\n";
  return text;
}

}  // namespace fctable
