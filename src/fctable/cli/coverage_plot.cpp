// The exact coverage over mu.
#include <algorithm>
#include <cmath>

#include "decimal_text.h"
#include "number_list.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// Points of the curve across the whole range, shared among its pieces.
constexpr double kCurvePoints = 600.0;

}  // namespace

std::string coveragePlot(const Coverage& coverage, const CoverageResult& result,
                         const ReportStyle& style) {
  SvgChart chart("Coverage of the " + percentText(result.cl) +
                     " CL intervals, b = " + givenValue(result.background),
                 "mu (true signal mean)", "coverage");
  // Room below the confidence level, where a shortfall would show.
  chart.include(result.from, result.cl - 0.2 * (1.0 - result.cl));
  chart.include(result.from, 1.0);

  // Between two jumps the coverage is smooth; at a jump the curve goes from
  // the limit on one side to the limit on the other.
  std::vector<double> breaks{result.from};
  for (const double jump : coverage.jumps(result.from, result.to)) breaks.push_back(jump);
  if (result.to > result.from) breaks.push_back(result.to);
  const double span = result.to - result.from;
  std::vector<ChartPoint> curve;
  for (std::size_t p = 0; p + 1 < breaks.size(); ++p) {
    const double from = breaks[p];
    const double to = breaks[p + 1];
    const int pieces = std::max(1, static_cast<int>(std::ceil(kCurvePoints * (to - from) / span)));
    curve.push_back({from, p == 0 ? coverage.at(from) : coverage.justAbove(from)});
    for (int k = 1; k < pieces; ++k) {
      const double mu = from + (to - from) * k / pieces;
      curve.push_back({mu, coverage.at(mu)});
    }
    curve.push_back({to, p + 2 == breaks.size() ? coverage.at(to) : coverage.justBelow(to)});
  }
  const Stroke stroke{kPalette[0], 1.8};
  if (!curve.empty()) chart.line(std::move(curve), stroke);
  for (std::size_t i = 0; i < result.mus.size(); ++i)
    chart.dot({result.mus[i], result.values[i]}, 2.5, stroke.color);

  const Stroke level{kReferenceColor, 1.5, true};
  chart.horizontalRule(result.cl, level);
  chart.dot({result.minimum.mu, result.minimum.coverage}, 6.0, kPalette[1], true);
  chart.legend("coverage (dots: the mu given)", stroke);
  chart.legend("the confidence level, " + percentText(result.cl), level);
  chart.legend("lowest: " + fixedDecimals(result.minimum.coverage, 4) +
                   " at mu = " + fixedDecimals(result.minimum.mu, 4),
               {kPalette[1], 2.0}, LegendMark::Ring);
  chart.note(conventionsNote(result.applied, style.uncertainties));
  return chart.svg();
}

}  // namespace fctable
