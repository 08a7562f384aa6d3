#include "svg_chart.h"

#include <algorithm>
#include <cmath>

#include "decimal_text.h"

namespace fctable {
namespace {

// An axis from `from` to `to` with a tick every `step`, labelled with
// `decimals` decimals.
struct Axis {
  double from;
  double to;
  double step;
  int decimals;
};

// Ticks at 1, 2, 2.5 or 5 times a power of ten, four to seven of them;
// whole numbers only, when so asked, at 1, 2 or 5 times a power of ten.
Axis niceAxis(double low, double high, bool whole = false) {
  if (!(high > low)) {
    const double pad = std::max(0.5, std::abs(low) * 0.1);
    low -= low == 0.0 && high == 0.0 ? 0.0 : pad;
    high += pad;
  }
  const double raw = (high - low) / 6.0;
  const double magnitude = std::max(whole ? 1.0 : 0.0, std::pow(10.0, std::floor(std::log10(raw))));
  double multiple = 10.0;
  for (const double m : {1.0, 2.0, 2.5, 5.0}) {
    if (whole && m == 2.5) continue;
    if (m * magnitude >= raw) {
      multiple = m;
      break;
    }
  }
  const double step = multiple * magnitude;
  Axis axis{std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step, 0};
  axis.decimals = std::max(
      0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)) + (multiple == 2.5 ? 1 : 0));
  return axis;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string pixels(double value) { return printed("%.2f", value); }

std::string strokeAttributes(const Stroke& stroke) {
  std::string text = " fill=\"none\" stroke=\"" + std::string(stroke.color) + "\" stroke-width=\"" +
                     pixels(stroke.width) + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
  if (stroke.dashed) text += " stroke-dasharray=\"7 5\"";
  if (stroke.opacity < 1.0) text += " stroke-opacity=\"" + pixels(stroke.opacity) + "\"";
  return text;
}

}  // namespace

SvgChart::SvgChart(std::string title, std::string xLabel, std::string yLabel)
    : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

void SvgChart::include(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!any_) {
    xMin_ = xMax_ = x;
    yMin_ = yMax_ = y;
    any_ = true;
    return;
  }
  xMin_ = std::min(xMin_, x);
  xMax_ = std::max(xMax_, x);
  yMin_ = std::min(yMin_, y);
  yMax_ = std::max(yMax_, y);
}

void SvgChart::line(std::vector<ChartPoint> points, const Stroke& stroke) {
  for (const ChartPoint& point : points) include(point.x, point.y);
  lines_.push_back({std::move(points), stroke});
}

void SvgChart::dot(ChartPoint at, double radius, const char* color, bool ring) {
  include(at.x, at.y);
  dots_.push_back({at, radius, color, ring});
}

void SvgChart::horizontalRule(double y, const Stroke& stroke) { rules_.push_back({y, stroke}); }

void SvgChart::legend(std::string text, const Stroke& stroke, LegendMark mark) {
  legend_.push_back({std::move(text), stroke, mark});
}

std::string SvgChart::svg() const {
  double yLow = any_ ? yMin_ : rules_.empty() ? 0.0 : rules_.front().y;
  double yHigh = any_ ? yMax_ : rules_.empty() ? 1.0 : rules_.front().y;
  for (const Rule& rule : rules_) {
    yLow = std::min(yLow, rule.y);
    yHigh = std::max(yHigh, rule.y);
  }
  if (yFromZero_ && yLow >= 0.0) yLow = 0.0;
  const Axis x = niceAxis(any_ ? xMin_ : 0.0, any_ ? xMax_ : 1.0, wholeX_);
  const Axis y = niceAxis(yLow, yHigh);
  const double width = kRight - kLeft;
  const double plotHeight = kBottom - kTop;
  auto px = [&](double value) { return kLeft + (value - x.from) / (x.to - x.from) * width; };
  auto py = [&](double value) { return kBottom - (value - y.from) / (y.to - y.from) * plotHeight; };

  // The legend below the plot, its entries in rows from left to right.
  std::string legendRows;
  double entryLeft = kLeft;
  double rowMiddle = kHeight + 4.0;
  for (const LegendEntry& entry : legend_) {
    const double entryWidth = 56.0 + 7.2 * static_cast<double>(entry.text.size());
    if (entryLeft > kLeft && entryLeft + entryWidth > kRight) {
      entryLeft = kLeft;
      rowMiddle += 18.0;
    }
    if (entry.mark == LegendMark::Line) {
      legendRows += "<line x1=\"" + pixels(entryLeft) + "\" y1=\"" + pixels(rowMiddle) +
                    "\" x2=\"" + pixels(entryLeft + 28) + "\" y2=\"" + pixels(rowMiddle) + "\"" +
                    strokeAttributes(entry.stroke) + "/>\n";
    } else {
      legendRows += "<circle cx=\"" + pixels(entryLeft + 14) + "\" cy=\"" + pixels(rowMiddle) +
                    "\" r=\"" +
                    (entry.mark == LegendMark::Ring
                         ? "5\" fill=\"none\" stroke=\"" + std::string(entry.stroke.color) +
                               "\" stroke-width=\"2\""
                         : "3.5\" fill=\"" + std::string(entry.stroke.color) + "\"") +
                    "/>\n";
    }
    legendRows += "<text x=\"" + pixels(entryLeft + 34) + "\" y=\"" + pixels(rowMiddle + 4) +
                  "\" font-size=\"12\" fill=\"#222222\">" + escaped(entry.text) + "</text>\n";
    entryLeft += entryWidth;
  }
  if (!note_.empty()) {
    if (!legend_.empty()) rowMiddle += 18.0;
    legendRows += "<text x=\"" + pixels(kLeft) + "\" y=\"" + pixels(rowMiddle + 4) +
                  "\" font-size=\"11\" fill=\"#555555\">" + escaped(note_) + "</text>\n";
  }
  const int height = legend_.empty() && note_.empty() ? kHeight : static_cast<int>(rowMiddle) + 14;

  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
      std::to_string(height) + "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\"" +
      " data-plot-area=\"" + std::to_string(kLeft) + " " + std::to_string(kTop) + " " +
      std::to_string(kRight - kLeft) + " " + std::to_string(kBottom - kTop) + "\"" +
      " data-x-axis=\"" + shortestDecimal(x.from) + " " + shortestDecimal(x.to) + "\"" +
      " data-y-axis=\"" + shortestDecimal(y.from) + " " + shortestDecimal(y.to) + "\">\n";
  svg += "<title>" + escaped(title_) + "</title>\n";
  if (!note_.empty()) svg += "<desc>" + escaped(note_) + "</desc>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + pixels(kWidth / 2.0) +
         "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\" "
         "font-weight=\"bold\" fill=\"#111111\">" +
         escaped(title_) + "</text>\n";

  // Grid, ticks and their labels.
  std::string grid;
  std::string ticks;
  std::string labels;
  const auto xTicks = static_cast<int>(std::lround((x.to - x.from) / x.step));
  for (int k = 0; k <= xTicks; ++k) {
    const double value = x.from + k * x.step;
    const std::string at = pixels(px(value));
    grid += "<line x1=\"" + at + "\" y1=\"" + pixels(kTop) + "\" x2=\"" + at + "\" y2=\"" +
            pixels(kBottom) + "\"/>\n";
    ticks += "<line x1=\"" + at + "\" y1=\"" + pixels(kBottom) + "\" x2=\"" + at + "\" y2=\"" +
             pixels(kBottom + 5) + "\"/>\n";
    labels += "<text x=\"" + at + "\" y=\"" + pixels(kBottom + 19) + "\" text-anchor=\"middle\">" +
              printed("%.*f", x.decimals, std::abs(value) < 1e-9 * x.step ? 0.0 : value) +
              "</text>\n";
  }
  const auto yTicks = static_cast<int>(std::lround((y.to - y.from) / y.step));
  for (int k = 0; k <= yTicks; ++k) {
    const double value = y.from + k * y.step;
    const std::string at = pixels(py(value));
    grid += "<line x1=\"" + pixels(kLeft) + "\" y1=\"" + at + "\" x2=\"" + pixels(kRight) +
            "\" y2=\"" + at + "\"/>\n";
    ticks += "<line x1=\"" + pixels(kLeft - 5) + "\" y1=\"" + at + "\" x2=\"" + pixels(kLeft) +
             "\" y2=\"" + at + "\"/>\n";
    labels += "<text x=\"" + pixels(kLeft - 8) + "\" y=\"" + pixels(py(value) + 4) +
              "\" text-anchor=\"end\">" +
              printed("%.*f", y.decimals, std::abs(value) < 1e-9 * y.step ? 0.0 : value) +
              "</text>\n";
  }
  svg += "<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n" + grid + "</g>\n";
  svg += "<g stroke=\"#333333\" stroke-width=\"1\">\n" + ticks + "</g>\n";
  svg += "<g font-size=\"12\" fill=\"#222222\">\n" + labels + "</g>\n";

  // The data, which the axes cover; the frame is drawn under it, so that
  // what lies on an edge shows.
  svg += "<rect x=\"" + pixels(kLeft) + "\" y=\"" + pixels(kTop) + "\" width=\"" + pixels(width) +
         "\" height=\"" + pixels(plotHeight) +
         "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n<g>\n";
  for (const Rule& rule : rules_) {
    svg += "<line x1=\"" + pixels(kLeft) + "\" y1=\"" + pixels(py(rule.y)) + "\" x2=\"" +
           pixels(kRight) + "\" y2=\"" + pixels(py(rule.y)) + "\"" + strokeAttributes(rule.stroke) +
           "/>\n";
  }
  for (const Line& line : lines_) {
    std::string points;
    for (const ChartPoint& point : line.points) {
      points += (points.empty() ? "" : " ") + pixels(px(point.x)) + "," + pixels(py(point.y));
    }
    svg += "<polyline points=\"" + points + "\"" + strokeAttributes(line.stroke) + "/>\n";
  }
  for (const Dot& dot : dots_) {
    svg += "<circle cx=\"" + pixels(px(dot.at.x)) + "\" cy=\"" + pixels(py(dot.at.y)) + "\" r=\"" +
           pixels(dot.radius) + "\"" +
           (dot.ring ? " fill=\"none\" stroke=\"" + std::string(dot.color) + "\" stroke-width=\"2\""
                     : " fill=\"" + std::string(dot.color) + "\"") +
           "/>\n";
  }
  svg += "</g>\n";

  // Axis labels.
  svg += "<text x=\"" + pixels((kLeft + kRight) / 2.0) + "\" y=\"" + pixels(kHeight - 12) +
         "\" text-anchor=\"middle\" font-size=\"13\" fill=\"#111111\">" + escaped(xLabel_) +
         "</text>\n";
  svg += "<text transform=\"translate(18 " + pixels((kTop + kBottom) / 2.0) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"13\" fill=\"#111111\">" +
         escaped(yLabel_) + "</text>\n";
  return svg + legendRows + "</svg>\n";
}

}  // namespace fctable
