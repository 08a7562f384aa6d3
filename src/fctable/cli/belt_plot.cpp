// The belt as the paper's Figure 7 draws it: at each mu, its acceptance
// region across n.
#include <algorithm>

#include "decimal_text.h"
#include "number_list.h"
#include "plot_caption.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {
namespace {

// Each accepted count is drawn from n - kHalfCount to n + kHalfCount, so
// that a region of one count shows and a count left out is a gap.
constexpr double kHalfCount = 0.3;

}  // namespace

std::string beltPlot(const Belt& belt, const ReportStyle& style) {
  SvgChart chart("Confidence belt, " + backgroundName(style.uncertainties) + " = " +
                     givenValue(belt.background) + ", " + percentText(belt.cl) + " CL",
                 "observed count n (events)", "signal mean μ (events)");
  chart.subtitle(modelSubtitle(style.uncertainties));
  chart.startYAtZero();
  chart.countsOnX();
  std::vector<double> mus;
  bool holes = false;
  for (const BeltRegion& region : belt.regions) {
    chart.include(region.counts.low - kHalfCount, region.mu);
    chart.include(region.counts.high + kHalfCount, region.mu);
    mus.push_back(region.mu);
    holes = holes || !region.missing.empty();
  }

  // As thick as the rows leave room for: dense rows of mu merge into the
  // band they are.
  std::sort(mus.begin(), mus.end());
  double closest = 0.0;
  for (std::size_t i = 1; i < mus.size(); ++i) {
    const double gap = mus[i] - mus[i - 1];
    if (gap > 0.0 && (closest == 0.0 || gap < closest)) closest = gap;
  }
  const double width = closest > 0.0 ? std::clamp(0.6 * closest * chart.yPixels(), 1.0, 3.0) : 3.0;
  const Stroke stroke{kPalette[0], width};

  // Each run of counts without a hole, one segment.
  std::vector<ChartSegment> runs;
  for (const BeltRegion& region : belt.regions) {
    int first = region.counts.low;
    for (int n = region.counts.low; n <= region.counts.high + 1; ++n) {
      const bool left = n > region.counts.high ||
                        std::find(region.missing.begin(), region.missing.end(), n) !=
                            region.missing.end();
      if (!left) continue;
      if (n > first) runs.push_back({{first - kHalfCount, region.mu}, {n - 1 + kHalfCount, region.mu}});
      first = n + 1;
    }
  }
  chart.segments(std::move(runs), stroke);
  chart.legend(std::string("the acceptance region of each μ") +
                   (holes ? "; a break: a count left out" : ""),
               stroke);
  chart.caption("Each count accepted is drawn from n − " + shortestDecimal(kHalfCount) +
                " to n + " + shortestDecimal(kHalfCount) + ". " +
                plotCaption(belt.applied, style.uncertainties));
  return chart.svg();
}

}  // namespace fctable
