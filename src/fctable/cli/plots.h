// The plot of each command's result, as SVG (see svg_chart.h for the
// layout and the mapping a test reads back, plot_rendering.h for PDF and
// PNG). Each plot names the uncertainties under its title and says in its
// caption the model and the conventions that made it (`style`); its series
// differ in colour and line style or end mark (series_style.h).
#pragma once

#include <string>

#include "calculator_table.h"
#include "reports.h"
#include "fcsens/fcsens.h"

namespace fctable {

// The average upper limit over b, one curve per level (a dot at each
// background computed, where the dots stand apart); beside it, dashed, the
// calculator's interpolation of `calculator` at the calculator's levels
// among them, when given.
std::string sensitivityPlot(const SensitivityGrid& grid, const CalculatorTable* calculator,
                            const ReportStyle& style);

// At each n a vertical bar per background and level, side by side: its
// stretches of accepted mu as separate pieces (a gap is a break in the
// bar), its lower and upper limits marked.
std::string intervalPlot(const IntervalGrid& grid, const ReportStyle& style);

// The paper's Figure 7: at each mu its acceptance region across n, each
// count accepted a short bar about n (a count left out is a break).
std::string beltPlot(const Belt& belt, const ReportStyle& style);

// The exact coverage over mu, a piece between each two jumps, dots at the
// mu given where they stand apart, the confidence level dashed, and a ring
// around the lowest coverage.
std::string coveragePlot(const Coverage& coverage, const CoverageResult& result,
                         const ReportStyle& style);

}  // namespace fctable
