// The intervals over n: at each count a bar of its accepted mu per series.
#include <algorithm>
#include <cmath>

#include "number_list.h"
#include "plot_caption.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// The bars of the series at one count stand side by side within this many
// counts of it.
constexpr double kSpread = 0.35;

}  // namespace

std::string intervalPlot(const IntervalGrid& grid, const ReportStyle& style) {
  const std::string background = backgroundName(style.uncertainties);
  std::string title = "Confidence intervals for μ";
  if (grid.backgrounds.size() == 1) title += ", " + background + " = " + givenValue(grid.backgrounds[0]);
  if (grid.levels.size() == 1) title += ", " + percentText(grid.levels[0]) + " CL";
  SvgChart chart(title, "observed count n (events)", "signal mean μ (events)");
  chart.subtitle(modelSubtitle(style.uncertainties));
  chart.startYAtZero();
  chart.countsOnX();

  bool gaps = false;
  for (const auto& byLevel : grid.intervals) {
    for (const auto& intervals : byLevel) {
      for (const CountInterval& interval : intervals) {
        chart.include(interval.n, interval.lower);
        chart.include(interval.n, interval.upper);
        gaps = gaps || interval.stretches.size() > 1;
      }
    }
  }

  // Series k of S at n + (k - (S - 1) / 2) * step; each bar as wide as a
  // share of the room between neighbours, its ends marked a little wider.
  const std::size_t series = grid.backgrounds.size() * grid.levels.size();
  const double step = series > 1 ? 2.0 * kSpread / static_cast<double>(series - 1) : 0.0;
  const double room = (series > 1 ? step : 1.0) * chart.xPixels();
  const double barWidth = std::clamp(0.45 * room, 1.2, 4.0);
  const double endSize = std::clamp(0.45 * room, 2.5, 6.0);
  std::size_t k = 0;
  for (std::size_t i = 0; i < grid.backgrounds.size(); ++i) {
    for (std::size_t j = 0; j < grid.levels.size(); ++j, ++k) {
      const SeriesStyle look = seriesStyle(k);
      const Stroke stroke{look.color, barWidth};
      const double offset = (static_cast<double>(k) - 0.5 * static_cast<double>(series - 1)) * step;
      std::vector<ChartSegment> bars;
      for (const CountInterval& interval : grid.intervals[i][j]) {
        const double x = interval.n + offset;
        for (const MuStretch& stretch : interval.stretches) {
          bars.push_back({{x, stretch.from}, {x, stretch.to}});
        }
        // An empty confidence set has no limits to mark.
        if (std::isnan(interval.lower)) continue;
        chart.mark({x, interval.lower}, look.endMark, look.color, endSize);
        chart.mark({x, interval.upper}, look.endMark, look.color, endSize);
      }
      chart.segments(std::move(bars), stroke);
      chart.legend(background + " = " + givenValue(grid.backgrounds[i]) + ", " +
                       percentText(grid.levels[j]) + " CL",
                   stroke, LegendSample::Bar, look.endMark);
    }
  }
  chart.caption(std::string("Each bar: the μ accepted at n") +
                (gaps ? ", broken where they have gaps" : "") + ". " +
                plotCaption(grid.applied, style.uncertainties));
  return chart.svg();
}

}  // namespace fctable
