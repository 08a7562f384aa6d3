// The intervals of many counts as text (a table like the paper's, rows n
// and columns b), CSV or JSON, with the stretches of accepted mu wherever
// they have gaps.
#include <algorithm>

#include "conventions_text.h"
#include "decimal_text.h"
#include "json_text.h"
#include "number_list.h"
#include "report_table.h"
#include "reports.h"
#include "text_table.h"

namespace fctable {
namespace {

std::string bracketed(double from, double to, int digits) {
  return "[" + fixedDecimals(from, digits) + ", " + fixedDecimals(to, digits) + "]";
}

// Right-aligns text by adding leading spaces. Text already as wide as width or wider comes back
// unchanged; "1.5" at width 5 gives "  1.5".
std::string padded(std::string text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The cells of one column, "[lower, upper]" with the lower and the upper
// limits each aligned, a '*' after those whose accepted mu have gaps, and
// "none" for an empty confidence set.
std::vector<std::string> columnCells(const std::vector<CountInterval>& intervals, int digits) {
  // The widths come from non-empty intervals only, since an empty set has no limits to format.
  std::size_t lowerWidth = 0;
  std::size_t upperWidth = 0;
  for (const CountInterval& interval : intervals) {
    if (interval.empty()) continue;
    lowerWidth = std::max(lowerWidth, fixedDecimals(interval.lower, digits).size());
    upperWidth = std::max(upperWidth, fixedDecimals(interval.upper, digits).size());
  }
  std::vector<std::string> cells;
  for (const CountInterval& interval : intervals) {
    if (interval.empty()) {
      // A full cell is lowerWidth + upperWidth + 5 wide: "[", ", ", "]" and the mark column. With
      // widths 4 and 5 that is 1+4+2+5+1+1 = 14, so "none " is padded to 14 and the column stays
      // aligned.
      cells.push_back(padded("none ", lowerWidth + upperWidth + 5));
      continue;
    }
    // The trailing space where no '*' is written keeps every cell the same width.
    cells.push_back("[" + padded(fixedDecimals(interval.lower, digits), lowerWidth) + ", " +
                    padded(fixedDecimals(interval.upper, digits), upperWidth) + "]" +
                    (interval.stretches.size() > 1 ? "*" : " "));
  }
  return cells;
}

// "no mu accepts n = 1 at b = 3 and level 1e-07%: its confidence set is
// empty", for each such count.
std::vector<std::string> emptySetNotes(const IntervalGrid& grid) {
  // Notes follow the loops: background, then level, then count.
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < grid.levels.size(); ++j) {
      for (const CountInterval& interval : grid.intervals[i][j]) {
        if (!interval.empty()) continue;
        notes.push_back("no mu accepts n = " + std::to_string(interval.n) + " at b = " +
                        givenValue(grid.backgrounds[i]) + " and level " +
                        percentText(grid.levels[j]) + ": its confidence set is empty");
      }
    }
  }
  return notes;
}

std::string intervalText(const IntervalGrid& grid, const ReportStyle& style,
                         const std::string& conventions) {
  std::string text =
      textHeading("Confidence intervals [lower, upper] of mu for observed counts n", conventions);
  std::string gaps;
  // One table per level, with a column per background and a row per count. Gap lines from all
  // levels are gathered and printed once, after the last table.
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    std::vector<std::vector<std::string>> columns;
    for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
      columns.push_back(columnCells(grid.intervals[i][j], style.digits));
      for (const CountInterval& interval : grid.intervals[i][j]) {
        if (interval.stretches.size() < 2) continue;
        gaps += "  b = " + givenValue(grid.backgrounds[i]) + ", " + percentText(grid.levels[j]) +
                " CL, n = " + std::to_string(interval.n) + ":";
        for (const MuStretch& stretch : interval.stretches) {
          gaps += " " + bracketed(stretch.from, stretch.to, style.digits);
        }
        gaps += "\n";
      }
    }
    TextTable table;
    std::vector<std::string> header{"n"};
    for (const double background : grid.backgrounds)
      header.push_back("b = " + givenValue(background) + " ");
    table.addRow(std::move(header));
    // Row k takes the k-th cell of each column, which relies on each background's intervals at
    // this level listing the counts in grid.counts order.
    for (std::size_t k = 0; k < grid.counts.size(); ++k) {
      std::vector<std::string> row{std::to_string(grid.counts[k])};
      for (const std::vector<std::string>& column : columns) row.push_back(column[k]);
      table.addRow(std::move(row));
    }
    // A blank line separates the tables of successive levels.
    text += (j == 0 ? "" : "\n") + percentText(grid.levels[j]) + " CL\n" + table.text();
  }
  if (!gaps.empty()) {
    text += "\n* the accepted mu have gaps: the interval spans these stretches\n" + gaps;
  }
  const std::vector<std::string> notes = emptySetNotes(grid);
  // A single blank line goes before the notes, only when there are any.
  if (!notes.empty()) text += "\n";
  for (const std::string& note : notes) text += "none: " + note + "\n";
  return text;
}

}  // namespace

std::string intervalReport(const IntervalGrid& grid, const ReportStyle& style) {
  const std::string conventions = conventionsLine(grid.applied, style.uncertainties);
  // Text has its own layout; CSV and JSON share one flat table with a row per background, level
  // and count, nested in that order.
  if (style.format == OutputFormat::Text) return intervalText(grid, style, conventions);
  // Unlike the pairs report, cl is written as a Given column here.
  ReportTable table({{"b", "", ColumnKind::Given},
                     {"cl", "", ColumnKind::Given},
                     {"n", "", ColumnKind::Whole},
                     {"lower", "", ColumnKind::Fixed},
                     {"upper", "", ColumnKind::Fixed},
                     {"stretches", "", ColumnKind::Pairs, {"stretch", "from", "to"}}});
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < grid.levels.size(); ++j) {
      for (const CountInterval& interval : grid.intervals[i][j]) {
        std::vector<MuPair> stretches;
        for (const MuStretch& stretch : interval.stretches) {
          stretches.push_back({stretch.from, stretch.to});
        }
        table.addRow({grid.backgrounds[i], grid.levels[j], interval.n, interval.lower,
                      interval.upper, std::move(stretches)});
      }
    }
  }
  const std::vector<std::string> notes = emptySetNotes(grid);
  if (style.format == OutputFormat::Json) {
    Json document = reportDocument(Command::Interval, style, grid.applied);
    document["results"] = table.json();
    // Notes are added to JSON only when some confidence set is empty; in CSV they follow the rows
    // as '#' comment lines.
    if (!notes.empty()) document["notes"] = notes;
    return jsonText(document);
  }
  std::string noteLines;
  for (const std::string& note : notes) noteLines += "# " + note + "\n";
  return csvCommentLine(
             Command::Interval,
             "interval [lower, upper] of mu for count n at background b and level cl, one row per "
             "stretch of accepted mu [from, to] (a count whose accepted mu have gaps has rows for "
             "stretch 1, 2, ...)",
             conventions) +
         table.csv(style.digits) + noteLines;
}

}  // namespace fctable
