// The coverage of a Gaussian measurement's intervals over mu.
#include <algorithm>
#include <numeric>

#include "gaussian_plots.h"
#include "measurement_text.h"
#include "number_list.h"
#include "svg_chart.h"

namespace fctable {

std::string gaussianCoveragePlot(const GaussianCoverage& coverage) {
  SvgChart chart("Coverage of the " + percentText(coverage.cl) +
                     " CL intervals of a Gaussian measurement",
                 "mu (true mean)", "coverage");
  // Room below the confidence level, where a shortfall would show.
  const double from = coverage.mus.empty()
                          ? coverage.measurement.low
                          : *std::min_element(coverage.mus.begin(), coverage.mus.end());
  // The y range is stretched to a fifth of the shortfall 1 - cl below the level and up to 1.0, so
  // the dashed level is never on the edge: cl 0.9 reaches down to 0.88. The x of these points is
  // the lowest mu, or measurement.low with no mu, so they do not widen the x range.
  chart.include(from, coverage.cl - 0.2 * (1.0 - coverage.cl));
  chart.include(from, 1.0);
  std::vector<std::size_t> order(coverage.mus.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The mus are drawn sorted so the line runs left to right; values[i] stays paired with mus[i]
  // through the index order.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return coverage.mus[a] < coverage.mus[b]; });
  const Stroke stroke{kPalette[0], 1.8};
  std::vector<ChartPoint> curve;
  for (const std::size_t i : order) {
    curve.push_back({coverage.mus[i], coverage.values[i]});
    // Each point also gets a dot, so a single mu still shows when its line has only one point.
    chart.mark(curve.back(), Marker::Dot, stroke.color, 2.5);
  }
  chart.line(std::move(curve), stroke);
  const Stroke level{kReferenceColor, 1.5, Dash::Dashed};
  chart.horizontalRule(coverage.cl, level);
  chart.legend("coverage at the mu given", stroke);
  chart.legend("the confidence level, " + percentText(coverage.cl), level);
  chart.caption(measurementNote(coverage.measurement, coverage.applied));
  return chart.svg();
}

}  // namespace fctable
