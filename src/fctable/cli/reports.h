// The result of each command as text (aligned columns), CSV or JSON.
//
// Text: a title line, a line naming the conventions, a blank line, then the
// columns. CSV: a comment line starting with '#' (what the columns are and
// the conventions), a header row, then data rows, as numpy.loadtxt and
// pandas read them with comment='#'. JSON: one object with the program,
// version, command and conventions, and the results at full precision.
// Text and CSV values have `digits` decimals; the backgrounds, levels and mu
// given are written as the shortest decimal of their value.
#pragma once

#include <string>
#include <vector>

#include "accuracy_report.h"
#include "conventions_text.h"
#include "json_text.h"
#include "options.h"
#include "fcsens/bands.h"
#include "fcsens/fcsens.h"

namespace fctable {

// How a result is written, and the model it was computed with.
struct ReportStyle {
  OutputFormat format = OutputFormat::Text;
  int digits = 2;
  Uncertainties uncertainties{};
};

struct CoverageResult {
  double background;
  double cl;
  std::vector<double> mus;     // as given
  std::vector<double> values;  // the coverage at each
  double from;                 // the range searched for the lowest coverage
  double to;
  CoverageMinimum minimum;
  AppliedConventions applied;
};

std::string sensitivityReport(const SensitivityGrid& grid, const ReportStyle& style);
// With the median and the central bands of the upper limit beside each
// average: a row per background and level.
std::string bandsReport(const SensitivityGrid& grid, const BandsGrid& bands,
                        const ReportStyle& style);
// Under the text the counts whose accepted mu have gaps, with every stretch.
std::string intervalReport(const IntervalGrid& grid, const ReportStyle& style);
std::string beltReport(const Belt& belt, const ReportStyle& style);
std::string coverageReport(const CoverageResult& coverage, const ReportStyle& style);
// `table` names the table file interpolated.
// `applied`: the conventions of the computed values.
std::string accuracyOutput(const std::vector<AccuracyRange>& ranges, const std::string& table,
                           const AppliedConventions& applied, const ReportStyle& style);

// The shared parts: the JSON document with its program, version, command
// and conventions; "# fc-table VERSION COMMAND: WHAT; CONVENTIONS"; the
// text's title and conventions lines with the blank line after them.
Json reportDocument(Command command, const ReportStyle& style, const AppliedConventions& applied);
std::string csvCommentLine(Command command, const std::string& what,
                           const std::string& conventions);
std::string textHeading(const std::string& title, const std::string& conventions);

// "the shortest decimal" for values given, as above.
std::string givenValue(double value);

}  // namespace fctable
