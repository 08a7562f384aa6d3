// The limits of a Gaussian measurement's intervals over x.
#include <algorithm>
#include <numeric>

#include "gaussian_plots.h"
#include "measurement_text.h"
#include "number_list.h"
#include "svg_chart.h"

namespace fctable {

std::string gaussianIntervalPlot(const GaussianIntervalGrid& grid) {
  std::string levels;
  for (const double level : grid.levels)
    levels += (levels.empty() ? "" : ", ") + percentText(level);
  SvgChart chart("Confidence intervals for mu, Gaussian x, CL " + levels,
                 "x (measured value)", "mu (mean)");
  // The mu axis reaches down to the range.
  if (!grid.xs.empty()) chart.include(grid.xs.front(), grid.measurement.low);

  // Points are visited in increasing x so each limit curve joins its points left to right;
  // intervals[j][k] is the interval at level j and the k-th x.
  std::vector<std::size_t> order(grid.xs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return grid.xs[a] < grid.xs[b]; });
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    // Each level gets its own colour and dash from its index, used for its bars, dots, curves and
    // legend entry.
    const SeriesStyle style = seriesStyle(j);
    const char* color = style.color;
    std::vector<ChartPoint> lower;
    std::vector<ChartPoint> upper;
    for (const std::size_t k : order) {
      const GaussianInterval& interval = grid.intervals[j][k];
      // An x with an empty confidence set gets no bar and no points, so its level's curves join
      // the nearest nonempty x on either side.
      if (interval.empty()) continue;
      // The thin vertical bar spans the interval at this x, between the two dots.
      chart.line({{interval.x, interval.lower}, {interval.x, interval.upper}}, {color, 1.0});
      lower.push_back({interval.x, interval.lower});
      upper.push_back({interval.x, interval.upper});
      chart.mark(lower.back(), Marker::Dot, color, 3.0);
      chart.mark(upper.back(), Marker::Dot, color, 3.0);
    }
    const Stroke stroke{color, 2.0, style.dash};
    // The limit curves are added after every bar of the level, so they are drawn over them.
    chart.line(std::move(lower), stroke);
    chart.line(std::move(upper), stroke);
    chart.legend("CL " + percentText(grid.levels[j]) + ": lower and upper limits", stroke);
  }
  chart.caption(measurementNote(grid.measurement, grid.applied));
  return chart.svg();
}

}  // namespace fctable
