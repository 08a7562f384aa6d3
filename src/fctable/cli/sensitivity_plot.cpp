// The average upper limits over b, and the calculator's interpolation.
#include <algorithm>
#include <numeric>

#include "calculator_interpolation.h"
#include "calculator_layout.h"
#include "conventions_text.h"
#include "number_list.h"
#include "plot_caption.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// Points of the calculator's curve across the backgrounds plotted.
constexpr int kCalculatorSamples = 240;
// Marks of the backgrounds computed stand at least this many pixels apart.
constexpr double kMarkGap = 8.0;

// "90%", "90% and 95%", "68.27%, 90%, 95% and 99%".
std::string levelsText(const std::vector<double>& levels) {
  // One level gives just its percent, two are joined by " and ", and more have commas before a
  // final " and ". No levels give an empty string.
  std::string text;
  for (std::size_t j = 0; j < levels.size(); ++j) {
    if (j > 0) text += j + 1 == levels.size() ? " and " : ", ";
    text += percentText(levels[j]);
  }
  return text;
}

}  // namespace

std::string sensitivityPlot(const SensitivityGrid& grid, const CalculatorTable* calculator,
                            const ReportStyle& style) {
  const Uncertainties& uncertainties = style.uncertainties;
  SvgChart chart("Average upper limit of μ, " + levelsText(grid.levels) + " CL",
                 backgroundAxisLabel(uncertainties),
                 "average upper limit of μ (events)");
  chart.subtitle(modelSubtitle(uncertainties));
  chart.startYAtZero();

  // Indices sorted by background, so each curve runs left to right even when backgrounds were
  // given unsorted. The values are still looked up by given position, values[i][j].
  std::vector<std::size_t> order(grid.backgrounds.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return grid.backgrounds[a] < grid.backgrounds[b];
  });
  // The smallest and largest backgrounds bound the calculator's samples. With one background or
  // none they are equal, and the check before sampling skips the calculator curves.
  const double first = grid.backgrounds.empty() ? 0.0 : grid.backgrounds[order.front()];
  const double last = grid.backgrounds.empty() ? 0.0 : grid.backgrounds[order.back()];
  // Every computed point enters the range before xApart is asked, because xApart's pixel scale
  // comes from the axes that this range sets.
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    for (const std::size_t i : order) chart.include(grid.backgrounds[i], grid.values[i][j]);
  }
  // Dots mark the computed backgrounds only when every neighbouring pair stands at least kMarkGap
  // pixels apart at the current scale.
  const bool marked = chart.xApart(grid.backgrounds, kMarkGap);

  // Drawn over the computed curves, which it follows closely within the
  // table: thin, grey and dashed, so that both show.
  const Stroke calculatorStroke{kReferenceColor, 1.3, Dash::Dashed};
  std::vector<std::vector<ChartPoint>> calculatorCurves;
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    const SeriesStyle look = seriesStyle(j);
    const Stroke stroke{look.color, 2.2, look.dash};
    std::vector<ChartPoint> points;
    for (const std::size_t i : order) points.push_back({grid.backgrounds[i], grid.values[i][j]});
    if (marked) {
      for (const ChartPoint& point : points) chart.mark(point, Marker::Dot, look.color, 3.0);
    }
    chart.line(std::move(points), stroke);
    chart.legend(percentText(grid.levels[j]) + " CL", stroke);

    // An exact comparison: a level that is not exactly one of kCalculatorLevels gets no calculator
    // curve.
    const auto column =
        std::find(kCalculatorLevels.begin(), kCalculatorLevels.end(), grid.levels[j]);
    if (calculator == nullptr || column == kCalculatorLevels.end() || !(last > first)) continue;
    const auto c = static_cast<std::size_t>(column - kCalculatorLevels.begin());
    std::vector<ChartPoint> interpolated;
    // kCalculatorSamples + 1 evenly spaced backgrounds, ends included. For example, backgrounds 0
    // to 12 are sampled every 0.05. The table is read at a float background, and the result's
    // entry c is the level's column.
    for (int k = 0; k <= kCalculatorSamples; ++k) {
      const double b = first + (last - first) * k / kCalculatorSamples;
      interpolated.push_back(
          {b, static_cast<double>(calculatorInterpolation(*calculator, static_cast<float>(b))[c])});
    }
    calculatorCurves.push_back(std::move(interpolated));
  }
  // The calculator curves are added after all computed curves, so the SVG draws them on top.
  for (std::vector<ChartPoint>& curve : calculatorCurves)
    chart.line(std::move(curve), calculatorStroke);
  // One legend entry covers every calculator curve, and it appears only when at least one was
  // drawn.
  if (!calculatorCurves.empty()) {
    // The table holds a known background and efficiency 1, whatever the
    // model of the computed curves.
    chart.legend(std::string("fc_tab12.dat as the calculator interpolates it") +
                     (hasModel(uncertainties) ? " (b known, ε = 1)" : ""),
                 calculatorStroke);
  }
  chart.caption((marked ? "Dots: the backgrounds computed. " : "") +
                plotCaption(grid.applied, uncertainties));
  return chart.svg();
}

}  // namespace fctable
