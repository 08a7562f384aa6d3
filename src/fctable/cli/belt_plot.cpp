// The belt as the paper's Figure 7 draws it.
#include "number_list.h"
#include "plots.h"
#include "svg_chart.h"

namespace fctable {

std::string beltPlot(const Belt& belt, const ReportStyle& style) {
  SvgChart chart(
      "Confidence belt, b = " + givenValue(belt.background) + ", CL " + percentText(belt.cl),
      "n (observed count)", "mu (signal mean)");
  chart.include(0.0, 0.0);
  chart.wholeXTicks();
  const Stroke stroke{kPalette[0], 2.5};
  for (const BeltRegion& region : belt.regions) {
    const ChartPoint from{static_cast<double>(region.counts.low), region.mu};
    const ChartPoint to{static_cast<double>(region.counts.high), region.mu};
    chart.line({from, to}, stroke);
    chart.dot(from, 2.5, stroke.color);
    chart.dot(to, 2.5, stroke.color);
  }
  chart.note(conventionsNote(belt.applied, style.uncertainties));
  return chart.svg();
}

}  // namespace fctable
