// The belt of a Gaussian measurement, as the paper draws it.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "gaussian_plots.h"
#include "measurement_text.h"
#include "number_list.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// How far beyond the means the plot shows x, in sigma: an end farther out
// (or infinite) is drawn to that edge.
constexpr double kShownSigmas = 4.0;

}  // namespace

std::string gaussianBeltPlot(const GaussianBelt& belt) {
  SvgChart chart("Confidence belt of a Gaussian measurement, CL " + percentText(belt.cl),
                 "x (measured value)", "mu (mean)");
  std::vector<std::size_t> order(belt.regions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return belt.regions[a].mu < belt.regions[b].mu; });
  double left = 0.0;
  double right = 0.0;
  if (!order.empty()) {
    const double margin = kShownSigmas * belt.measurement.sigma;
    left = belt.regions[order.front()].mu - margin;
    right = belt.regions[order.back()].mu + margin;
  }
  const auto shown = [&](double x) { return std::clamp(x, left, right); };
  // Each mu's region is a thin segment in a lighter colour, its ends joined
  // over mu by the belt's edges.
  const Stroke segment{kPalette[5], 1.0};
  const Stroke edge{kPalette[0], 2.0};
  std::vector<ChartSegment> pieces;
  std::vector<ChartPoint> lowerEdge;
  std::vector<ChartPoint> upperEdge;
  for (const std::size_t i : order) {
    const GaussianRegion& region = belt.regions[i];
    const ChartPoint from{shown(region.x1), region.mu};
    const ChartPoint to{shown(region.x2), region.mu};
    pieces.push_back({from, to});
    lowerEdge.push_back(from);
    upperEdge.push_back(to);
  }
  chart.segments(std::move(pieces), segment);
  chart.line(std::move(lowerEdge), edge);
  chart.line(std::move(upperEdge), edge);
  chart.legend("the region [x1, x2] of each mu; x1 and x2 over mu", edge);
  chart.caption(measurementNote(belt.measurement, belt.applied));
  return chart.svg();
}

}  // namespace fctable
