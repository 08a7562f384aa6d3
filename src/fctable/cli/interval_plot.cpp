// The lower and upper limits over n.
#include <algorithm>
#include <numeric>

#include "number_list.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {

std::string intervalPlot(const IntervalGrid& grid, const ReportStyle& style) {
  std::string title = "Confidence intervals for mu";
  if (grid.backgrounds.size() == 1) title += ", b = " + givenValue(grid.backgrounds[0]);
  std::string levels;
  for (const double level : grid.levels)
    levels += (levels.empty() ? "" : ", ") + percentText(level);
  SvgChart chart(title + ", CL " + levels, "n (observed count)", "mu (signal mean)");
  chart.startYAtZero();
  chart.wholeXTicks();

  std::vector<std::size_t> order(grid.counts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return grid.counts[a] < grid.counts[b]; });
  std::size_t series = 0;
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < grid.levels.size(); ++j, ++series) {
      const char* color = paletteColor(series);
      std::vector<ChartPoint> lower;
      std::vector<ChartPoint> upper;
      for (const std::size_t k : order) {
        const CountInterval& interval = grid.intervals[i][j][k];
        const auto n = static_cast<double>(interval.n);
        for (const MuStretch& stretch : interval.stretches) {
          chart.line({{n, stretch.from}, {n, stretch.to}}, {color, 6.0, false, 0.25});
        }
        lower.push_back({n, interval.lower});
        upper.push_back({n, interval.upper});
        chart.dot(lower.back(), 3.0, color);
        chart.dot(upper.back(), 3.0, color);
      }
      chart.line(std::move(lower), {color, 2.0});
      chart.line(std::move(upper), {color, 2.0});
      chart.legend("b = " + givenValue(grid.backgrounds[i]) + ", CL " +
                       percentText(grid.levels[j]) + ": lower and upper limits",
                   {color, 2.0});
    }
  }
  chart.note(conventionsNote(grid.applied, style.uncertainties));
  return chart.svg();
}

}  // namespace fctable
