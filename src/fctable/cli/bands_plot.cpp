// The average and median upper limits over b with their central bands (a
// "Brazil" plot of the expected limits), drawn as lines: the SVG chart has
// no filled areas.
#include <algorithm>
#include <numeric>

#include "number_list.h"
#include "plot_caption.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {

std::string bandsPlot(const SensitivityGrid& grid, const BandsGrid& bands,
                      const ReportStyle& style) {
  std::string levels;
  for (const double level : grid.levels)
    levels += (levels.empty() ? "" : ", ") + percentText(level);
  const Uncertainties& uncertainties = style.uncertainties;
  SvgChart chart("Upper limit of μ under background only, CL " + levels,
                 backgroundAxisLabel(uncertainties),
                 "upper limit of μ (events)");
  chart.subtitle(modelSubtitle(uncertainties));
  chart.startYAtZero();
  std::vector<std::size_t> order(grid.backgrounds.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return grid.backgrounds[a] < grid.backgrounds[b];
  });

  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    // A colour per level; within a level a line style per quantity.
    const char* color = kPalette[j % kPaletteSize];
    const std::string level = percentText(grid.levels[j]) + " ";
    // A curve over b of one quantity; the band's two edges share a legend.
    auto curve = [&](auto value, const Stroke& stroke) {
      std::vector<ChartPoint> points;
      for (const std::size_t i : order) points.push_back({grid.backgrounds[i], value(i)});
      chart.line(std::move(points), stroke);
    };
    auto band = [&](double UpperLimitBands::*lower, double UpperLimitBands::*upper,
                    const Stroke& stroke, const std::string& text) {
      curve([&](std::size_t i) { return bands.bands[i][j].*lower; }, stroke);
      curve([&](std::size_t i) { return bands.bands[i][j].*upper; }, stroke);
      chart.legend(level + text, stroke);
    };
    band(&UpperLimitBands::wideLower, &UpperLimitBands::wideUpper, {color, 1.0, Dash::Dotted},
         "95% band");
    band(&UpperLimitBands::narrowLower, &UpperLimitBands::narrowUpper, {color, 1.6, Dash::DashDot},
         "68.27% band");
    const Stroke median{color, 2.0, Dash::Dashed};
    curve([&](std::size_t i) { return bands.bands[i][j].median; }, median);
    chart.legend(level + "median", median);
    const Stroke average{color, 2.5};
    curve([&](std::size_t i) { return grid.values[i][j]; }, average);
    for (const std::size_t i : order) chart.mark({grid.backgrounds[i], grid.values[i][j]}, Marker::Dot, color, 3.0);
    chart.legend(level + "average", average);
  }
  chart.caption(plotCaption(grid.applied, uncertainties));
  return chart.svg();
}

}  // namespace fctable
