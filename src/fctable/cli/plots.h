// The plot of each command's result, as SVG (see svg_chart.h for the
// layout and the mapping a test reads back).
#pragma once

#include <string>

#include "calculator_table.h"
#include "conventions_text.h"
#include "reports.h"
#include "fcsens/fcsens.h"

namespace fctable {

// The average upper limit over b, one curve per level (a dot at each
// background computed); beside it, dashed, the calculator's interpolation of
// `calculator` at the calculator's levels among them, when given.
// Each plot says under its legend which conventions made it (`style`).
std::string sensitivityPlot(const SensitivityGrid& grid, const CalculatorTable* calculator,
                            const ReportStyle& style);

// The average and median upper limits over b with the edges of their
// central 68.27% and 95% bands, one colour per level.
std::string bandsPlot(const SensitivityGrid& grid, const BandsGrid& bands,
                      const ReportStyle& style);

// The lower and upper limits over n, one pair of curves per background and
// level, each interval drawn as a pale bar (broken where the accepted mu
// have gaps).
std::string intervalPlot(const IntervalGrid& grid, const ReportStyle& style);

// The paper's Figure 7: the acceptance region of each mu as a horizontal
// segment from n1 to n2, x = n, y = mu.
std::string beltPlot(const Belt& belt, const ReportStyle& style);

// The exact coverage over mu, jumps and all, a dot at each mu given, the
// confidence level dashed, and a ring around the lowest coverage.
std::string coveragePlot(const Coverage& coverage, const CoverageResult& result,
                         const ReportStyle& style);

}  // namespace fctable
