// The average upper limits over b, and the calculator's interpolation.
#include <algorithm>
#include <numeric>

#include "calculator_interpolation.h"
#include "calculator_layout.h"
#include "number_list.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// Points of the calculator's curve across the backgrounds plotted.
constexpr int kCalculatorSamples = 240;

}  // namespace

std::string sensitivityPlot(const SensitivityGrid& grid, const CalculatorTable* calculator,
                            const ReportStyle& style) {
  std::string levels;
  for (const double level : grid.levels)
    levels += (levels.empty() ? "" : ", ") + percentText(level);
  SvgChart chart("Average upper limit of mu, CL " + levels, "b (known background)",
                 "average upper limit of mu");
  chart.startYAtZero();

  std::vector<std::size_t> order(grid.backgrounds.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return grid.backgrounds[a] < grid.backgrounds[b];
  });
  const double first = grid.backgrounds.empty() ? 0.0 : grid.backgrounds[order.front()];
  const double last = grid.backgrounds.empty() ? 0.0 : grid.backgrounds[order.back()];

  // Drawn over the computed curves, which it follows closely within the
  // table: thin, dark and dashed, so that both show.
  const Stroke calculatorStroke{kReferenceColor, 1.4, true};
  std::vector<std::vector<ChartPoint>> calculatorCurves;
  for (std::size_t j = 0; j < grid.levels.size(); ++j) {
    const Stroke stroke{paletteColor(j), 2.5};
    std::vector<ChartPoint> points;
    for (const std::size_t i : order) points.push_back({grid.backgrounds[i], grid.values[i][j]});
    for (const ChartPoint& point : points) chart.dot(point, 3.0, stroke.color);
    chart.line(std::move(points), stroke);
    chart.legend(percentText(grid.levels[j]) + " computed", stroke);

    const auto column =
        std::find(kCalculatorLevels.begin(), kCalculatorLevels.end(), grid.levels[j]);
    if (calculator == nullptr || column == kCalculatorLevels.end() || !(last > first)) continue;
    const auto c = static_cast<std::size_t>(column - kCalculatorLevels.begin());
    std::vector<ChartPoint> interpolated;
    for (int k = 0; k <= kCalculatorSamples; ++k) {
      const double b = first + (last - first) * k / kCalculatorSamples;
      interpolated.push_back(
          {b, static_cast<double>(calculatorInterpolation(*calculator, static_cast<float>(b))[c])});
    }
    calculatorCurves.push_back(std::move(interpolated));
  }
  for (std::vector<ChartPoint>& curve : calculatorCurves)
    chart.line(std::move(curve), calculatorStroke);
  if (!calculatorCurves.empty()) {
    chart.legend("the calculator's interpolation of fc_tab12.dat", calculatorStroke);
  }
  chart.note(conventionsNote(grid.applied, style.uncertainties));
  return chart.svg();
}

}  // namespace fctable
