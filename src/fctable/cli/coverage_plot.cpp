// The exact coverage over mu.
#include <algorithm>
#include <cmath>

#include "decimal_text.h"
#include "number_list.h"
#include "plot_caption.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// Points of the curve across the whole range, shared among its pieces.
constexpr double kCurvePoints = 600.0;
// Marks of the mu given stand at least this many pixels apart.
constexpr double kMarkGap = 8.0;

}  // namespace

std::string coveragePlot(const Coverage& coverage, const CoverageResult& result,
                         const ReportStyle& style) {
  SvgChart chart("Coverage of the " + percentText(result.cl) + " CL intervals, " +
                     backgroundName(style.uncertainties) + " = " + givenValue(result.background),
                 "true signal mean μ (events)", "coverage");
  chart.subtitle(modelSubtitle(style.uncertainties));
  // Room below the confidence level, where a shortfall would show.
  chart.include(result.from, result.cl - 0.2 * (1.0 - result.cl));
  chart.include(result.to, 1.0);

  // Between two jumps the coverage is smooth: one piece of curve each, from
  // its limit at one jump to its limit at the next, and nothing drawn
  // across a jump, where the coverage takes no value between.
  std::vector<double> breaks{result.from};
  for (const double jump : coverage.jumps(result.from, result.to)) breaks.push_back(jump);
  if (result.to > result.from) breaks.push_back(result.to);
  const double span = result.to - result.from;
  const Stroke stroke{kPalette[0], 2.0};
  for (std::size_t p = 0; p + 1 < breaks.size(); ++p) {
    const double from = breaks[p];
    const double to = breaks[p + 1];
    const int pieces = std::max(1, static_cast<int>(std::ceil(kCurvePoints * (to - from) / span)));
    std::vector<ChartPoint> curve{{from, p == 0 ? coverage.at(from) : coverage.justAbove(from)}};
    for (int k = 1; k < pieces; ++k) {
      const double mu = from + (to - from) * k / pieces;
      curve.push_back({mu, coverage.at(mu)});
    }
    curve.push_back({to, p + 2 == breaks.size() ? coverage.at(to) : coverage.justBelow(to)});
    chart.line(std::move(curve), stroke);
  }
  const bool marked = chart.xApart(result.mus, kMarkGap);
  if (marked) {
    for (std::size_t i = 0; i < result.mus.size(); ++i)
      chart.mark({result.mus[i], result.values[i]}, Marker::Dot, stroke.color, 3.0);
  }

  const Stroke level{kReferenceColor, 1.5, Dash::Dashed};
  chart.horizontalRule(result.cl, level);
  chart.mark({result.minimum.mu, result.minimum.coverage}, Marker::Ring, kPalette[1], 6.0);
  chart.legend(marked ? "exact coverage (dots: the μ given)" : "exact coverage", stroke);
  chart.legend("the confidence level, " + percentText(result.cl), level);
  chart.legend("lowest: " + fixedDecimals(result.minimum.coverage, 4) +
                   " at μ = " + fixedDecimals(result.minimum.mu, 4),
               {kPalette[1], 2.0}, LegendSample::Mark, Marker::Ring);
  chart.caption(plotCaption(result.applied, style.uncertainties) +
                (style.uncertainties.known()
                     ? ""
                     : "; the coverage when the true efficiency and background are nominal"));
  return chart.svg();
}

}  // namespace fctable
