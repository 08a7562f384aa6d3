/*
 * Builds an SVG line chart from the calls made on it. include, line, segments and mark widen a
 * running data range, while horizontal rules are kept apart and stretch only the y axis. axes
 * derives both axes from that state whenever it is called, so xPixels, xApart and svg reflect only
 * what has been added before them. svg writes the title, grid, ticks and frame, then the rules,
 * paths and marks, and then the axis labels. The legend rows and the wrapped caption come last,
 * below the plot, and the image's height grows to fit them.
 */
#include "svg_chart.h"

#include <algorithm>
#include <cmath>

#include "decimal_text.h"

namespace fctable {
namespace {

// Room beside the data on each side, as a share of the data's span.
constexpr double kMargin = 0.04;
// The same for counts, at least this many counts.
constexpr double kCountMargin = 0.6;

// An axis from `from` to `to` (the data at the plot area's edges) with a
// tick at every multiple of `step` between, labelled with `decimals`
// decimals.
struct Axis {
  double from;
  double to;
  double step;
  int decimals;
};

// Ticks at 1, 2, 2.5 or 5 times a power of ten, about six of them; whole
// numbers only, when so asked, at 1, 2 or 5 times a power of ten.
Axis axisOver(double low, double high, bool counts) {
  // With a span, the margin is 4% of it, or at least 0.6 for counts. With a single value it is 10%
  // of that value's size, at least 0.5 (0.6 for counts). For example, 0 to 10 without counts gives
  // margin 0.4 and an axis from -0.4 to 10.4.
  const double span = high - low;
  const double margin = span > 0.0 ? std::max(counts ? kCountMargin : 0.0, kMargin * span)
                                   : std::max(counts ? kCountMargin : 0.5, std::abs(low) * 0.1);
  Axis axis{low - margin, high + margin, 0.0, 0};
  // raw aims at six intervals, and magnitude is the power of ten at or below it. For counts the
  // magnitude is at least 1, so the ticks stay whole. For -0.4 to 10.4, raw is 1.8, magnitude 1,
  // multiple 2, and the step is 2.
  const double raw = (axis.to - axis.from) / 6.0;
  const double magnitude = std::max(counts ? 1.0 : 0.0, std::pow(10.0, std::floor(std::log10(raw))));
  // multiple stays 10 when even 5 times the magnitude falls short of raw. For example, raw 7 gives
  // a step of 10.
  double multiple = 10.0;
  for (const double m : {1.0, 2.0, 2.5, 5.0}) {
    if (counts && m == 2.5) continue;
    if (m * magnitude >= raw) {
      multiple = m;
      break;
    }
  }
  axis.step = multiple * magnitude;
  // decimals is the number of decimals of the step, plus one for a multiple of 2.5. Step 2 gives
  // 0, step 0.2 gives 1, and step 0.25 gives 1 + 1 = 2. The 1e-9 keeps a step that is a power of
  // ten computed a hair low from gaining a decimal.
  axis.decimals = std::max(
      0, static_cast<int>(-std::floor(std::log10(axis.step) + 1e-9)) + (multiple == 2.5 ? 1 : 0));
  return axis;
}

// The ticks of an axis, from the first multiple of its step on it.
std::vector<double> ticksOf(const Axis& axis) {
  std::vector<double> ticks;
  // The first tick is the first multiple of the step at or above from. Ticks continue up to to,
  // both ends with a small tolerance. An index near zero is written as exactly 0.0, so no "-0"
  // label appears. For -0.4 to 10.4 with step 2 the ticks are 0, 2, ..., 10.
  const double first = std::ceil(axis.from / axis.step - 1e-9);
  for (double k = first; k * axis.step <= axis.to + 1e-9 * axis.step; k += 1.0) {
    ticks.push_back(std::abs(k) < 0.5 ? 0.0 : k * axis.step);
  }
  return ticks;
}

// Only &, < and > are replaced; every use in this file is element content, not an attribute.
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

// The width of a line of text at `fontSize` pixels, a little over: 0.56 of
// the size per character (DejaVu Sans), whatever the bytes of its UTF-8.
double textWidth(const std::string& text, double fontSize) {
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character. "μ", two
  // bytes, counts once.
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return 0.56 * fontSize * static_cast<double>(characters);
}

// The text in lines no wider than `width`, broken between words.
std::vector<std::string> wrapped(const std::string& text, double fontSize, double width) {
  // Words are split at single spaces. A line breaks only when it already holds a word, so a word
  // wider than width still gets a line of its own. Empty text gives no lines.
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, space - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && textWidth(longer, fontSize) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = space + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string pixels(double value) { return printed("%.2f", value); }

// Solid gives nullptr, for which strokeAttributes writes no stroke-dasharray.
const char* dashArray(Dash dash) {
  switch (dash) {
    case Dash::Dashed:
      return "8 4";
    case Dash::Dotted:
      return "2 3";
    case Dash::DashDot:
      return "8 3 2 3";
    case Dash::Solid:
      break;
  }
  return nullptr;
}

// Paths are unfilled with round joins. The caller chooses the cap, and svg asks for round caps
// only on joined solid lines.
std::string strokeAttributes(const Stroke& stroke, const char* linecap = "butt") {
  std::string text = " fill=\"none\" stroke=\"" + std::string(stroke.color) + "\" stroke-width=\"" +
                     pixels(stroke.width) + "\" stroke-linejoin=\"round\" stroke-linecap=\"" +
                     linecap + "\"";
  if (const char* dashes = dashArray(stroke.dash)) {
    text += " stroke-dasharray=\"" + std::string(dashes) + "\"";
  }
  return text;
}

// A mark centred at (x, y) in pixels.
std::string markSvg(double x, double y, Marker marker, const char* color, double size) {
  const std::string fill = " fill=\"" + std::string(color) + "\"";
  switch (marker) {
    case Marker::Dot:
      return "<circle cx=\"" + pixels(x) + "\" cy=\"" + pixels(y) + "\" r=\"" + pixels(size) +
             "\"" + fill + "/>\n";
    case Marker::Ring:
      return "<circle cx=\"" + pixels(x) + "\" cy=\"" + pixels(y) + "\" r=\"" + pixels(size) +
             "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"2\"/>\n";
    case Marker::Tick:
      return "<line x1=\"" + pixels(x - size) + "\" y1=\"" + pixels(y) + "\" x2=\"" +
             pixels(x + size) + "\" y2=\"" + pixels(y) + "\" stroke=\"" + color +
             "\" stroke-width=\"2\"/>\n";
    case Marker::Square:
      return "<rect x=\"" + pixels(x - size) + "\" y=\"" + pixels(y - size) + "\" width=\"" +
             pixels(2 * size) + "\" height=\"" + pixels(2 * size) + "\"" + fill + "/>\n";
    case Marker::Diamond:
      return "<polygon points=\"" + pixels(x) + "," + pixels(y - size) + " " + pixels(x + size) +
             "," + pixels(y) + " " + pixels(x) + "," + pixels(y + size) + " " + pixels(x - size) +
             "," + pixels(y) + "\"" + fill + "/>\n";
  }
  return {};
}

std::string lineSvg(double x1, double y1, double x2, double y2) {
  return "<line x1=\"" + pixels(x1) + "\" y1=\"" + pixels(y1) + "\" x2=\"" + pixels(x2) +
         "\" y2=\"" + pixels(y2) + "\"/>\n";
}

}  // namespace

struct SvgChart::Axes {
  Axis x;
  Axis y;
};

SvgChart::SvgChart(std::string title, std::string xLabel, std::string yLabel)
    : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

// Non-finite points, such as a NaN for a value that does not exist, are ignored and stretch
// nothing. The first finite point sets both ends of each range.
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

// The y range covers the data, every rule and, when asked, zero. With no data it comes from the
// rules alone, or is 0 to 1 with neither. With no data the x range is 0 to 1. Nothing is cached:
// each call reflects the chart as it is.
SvgChart::Axes SvgChart::axes() const {
  double yLow = any_ ? yMin_ : rules_.empty() ? 0.0 : rules_.front().y;
  double yHigh = any_ ? yMax_ : rules_.empty() ? 1.0 : rules_.front().y;
  for (const Rule& rule : rules_) {
    yLow = std::min(yLow, rule.y);
    yHigh = std::max(yHigh, rule.y);
  }
  if (yFromZero_) {
    yLow = std::min(yLow, 0.0);
    yHigh = std::max(yHigh, 0.0);
  }
  return {axisOver(any_ ? xMin_ : 0.0, any_ ? xMax_ : 1.0, countsOnX_),
          axisOver(yLow, yHigh, false)};
}

// Pixels per x unit for the axes as they stand now; adding data that widens the x range lowers it.
double SvgChart::xPixels() const {
  const Axis x = axes().x;
  return (kRight - kLeft) / (x.to - x.from);
}

double SvgChart::yPixels() const {
  const Axis y = axes().y;
  return kPlotHeight / (y.to - y.from);
}

// Takes xs by value to sort its own copy, then checks each neighbouring gap in pixels. Fewer than
// two values always pass.
bool SvgChart::xApart(std::vector<double> xs, double gap) const {
  std::sort(xs.begin(), xs.end());
  const double scale = xPixels();
  for (std::size_t i = 1; i < xs.size(); ++i) {
    if ((xs[i] - xs[i - 1]) * scale < gap) return false;
  }
  return true;
}

// A joined path is drawn as one polyline through its points in order.
void SvgChart::line(std::vector<ChartPoint> points, const Stroke& stroke) {
  for (const ChartPoint& point : points) include(point.x, point.y);
  paths_.push_back({std::move(points), true, stroke});
}

// The pieces are stored flat as from, to pairs; svg starts a new subpath at each even index, so
// the pieces are not joined.
void SvgChart::segments(std::vector<ChartSegment> pieces, const Stroke& stroke) {
  Path path{{}, false, stroke};
  for (const ChartSegment& piece : pieces) {
    include(piece.from.x, piece.from.y);
    include(piece.to.x, piece.to.y);
    path.points.push_back(piece.from);
    path.points.push_back(piece.to);
  }
  paths_.push_back(std::move(path));
}

void SvgChart::mark(ChartPoint at, Marker marker, const char* color, double size) {
  include(at.x, at.y);
  marks_.push_back({at, marker, color, size});
}

// Rules bypass include: they stretch only y, and only when axes is computed.
void SvgChart::horizontalRule(double y, const Stroke& stroke) { rules_.push_back({y, stroke}); }

void SvgChart::legend(std::string text, const Stroke& stroke, LegendSample sample, Marker marker) {
  legend_.push_back({std::move(text), stroke, sample, marker});
}

// Every position comes from axes computed once here, so all calls on the chart must come before
// svg.
std::string SvgChart::svg() const {
  const Axes axes = this->axes();
  const Axis& x = axes.x;
  const Axis& y = axes.y;
  const int top = this->top();
  const int bottom = top + kPlotHeight;
  const double width = kRight - kLeft;
  // px and py map data to pixels across the plot area; py flips the y axis, since SVG's y grows
  // downward.
  auto px = [&](double value) { return kLeft + (value - x.from) / (x.to - x.from) * width; };
  auto py = [&](double value) { return bottom - (value - y.from) / (y.to - y.from) * kPlotHeight; };

  // The legend below the axis label, its entries in rows from left to
  // right, then the caption.
  std::string below;
  // Each legend entry takes 56 pixels plus its text's width. An entry that would pass kRight
  // starts a new row 18 pixels lower, unless it is the first of its row. The first row sits 58
  // pixels below the plot.
  double entryLeft = kLeft;
  double rowMiddle = bottom + 58.0;
  for (const LegendEntry& entry : legend_) {
    const double entryWidth = 56.0 + textWidth(entry.text, 12.0);
    if (entryLeft > kLeft && entryLeft + entryWidth > kRight) {
      entryLeft = kLeft;
      rowMiddle += 18.0;
    }
    // Line draws a 28-pixel stroke, Bar a vertical 14-pixel stroke with the end mark at both ends,
    // and Mark the mark alone, larger.
    switch (entry.sample) {
      case LegendSample::Line:
        below += "<path d=\"M" + pixels(entryLeft) + " " + pixels(rowMiddle) + "H" +
                 pixels(entryLeft + 28) + "\"" + strokeAttributes(entry.stroke) + "/>\n";
        break;
      case LegendSample::Bar:
        below += "<path d=\"M" + pixels(entryLeft + 14) + " " + pixels(rowMiddle - 7) + "V" +
                 pixels(rowMiddle + 7) + "\"" + strokeAttributes(entry.stroke) + "/>\n";
        below += markSvg(entryLeft + 14, rowMiddle - 7, entry.marker, entry.stroke.color, 3.0);
        below += markSvg(entryLeft + 14, rowMiddle + 7, entry.marker, entry.stroke.color, 3.0);
        break;
      case LegendSample::Mark:
        below += markSvg(entryLeft + 14, rowMiddle, entry.marker, entry.stroke.color, 5.0);
        break;
    }
    below += "<text x=\"" + pixels(entryLeft + 34) + "\" y=\"" + pixels(rowMiddle + 4) +
             "\" font-size=\"12\" fill=\"#222222\">" + escaped(entry.text) + "</text>\n";
    entryLeft += entryWidth;
  }
  // The caption starts 8 pixels under the last legend row, or lower without a legend, and takes 15
  // pixels per line. The image ends 12 pixels under its last line, so the height follows the
  // legend and caption.
  double baseline = legend_.empty() ? bottom + 48.0 : rowMiddle + 8.0;
  for (const std::string& line : wrapped(caption_, 11.0, width)) {
    baseline += 15.0;
    below += "<text x=\"" + pixels(kLeft) + "\" y=\"" + pixels(baseline) +
             "\" font-size=\"11\" fill=\"#555555\">" + escaped(line) + "</text>\n";
  }
  const int height = static_cast<int>(std::ceil(baseline)) + 12;

  // data-plot-area and data-x-axis/data-y-axis record the plot rectangle and the data at its
  // edges, so pixel positions in the image can be mapped back to values.
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
      std::to_string(height) + "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\"" +
      " data-plot-area=\"" + std::to_string(kLeft) + " " + std::to_string(top) + " " +
      std::to_string(kRight - kLeft) + " " + std::to_string(kPlotHeight) + "\"" +
      " data-x-axis=\"" + shortestDecimal(x.from) + " " + shortestDecimal(x.to) + "\"" +
      " data-y-axis=\"" + shortestDecimal(y.from) + " " + shortestDecimal(y.to) + "\">\n";
  // The <title> joins the title and subtitle. The visible title is drawn at y 24 and the subtitle
  // at y 42.
  svg += "<title>" + escaped(subtitle_.empty() ? title_ : title_ + "; " + subtitle_) + "</title>\n";
  if (!caption_.empty()) svg += "<desc>" + escaped(caption_) + "</desc>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + pixels(kWidth / 2.0) +
         "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\" "
         "font-weight=\"bold\" fill=\"#111111\">" +
         escaped(title_) + "</text>\n";
  if (!subtitle_.empty()) {
    svg += "<text x=\"" + pixels(kWidth / 2.0) +
           "\" y=\"42\" text-anchor=\"middle\" font-size=\"12\" fill=\"#333333\">" +
           escaped(subtitle_) + "</text>\n";
  }

  // Grid, ticks and their labels.
  std::string grid;
  std::string ticks;
  std::string labels;
  // A grid line across the plot, a 5-pixel tick outside the frame, and a label with the axis's
  // decimals at each tick.
  for (const double value : ticksOf(x)) {
    const double at = px(value);
    grid += lineSvg(at, top, at, bottom);
    ticks += lineSvg(at, bottom, at, bottom + 5);
    labels += "<text x=\"" + pixels(at) + "\" y=\"" + pixels(bottom + 19) +
              "\" text-anchor=\"middle\">" + printed("%.*f", x.decimals, value) + "</text>\n";
  }
  for (const double value : ticksOf(y)) {
    const double at = py(value);
    grid += lineSvg(kLeft, at, kRight, at);
    ticks += lineSvg(kLeft - 5, at, kLeft, at);
    labels += "<text x=\"" + pixels(kLeft - 8) + "\" y=\"" + pixels(at + 4) +
              "\" text-anchor=\"end\">" + printed("%.*f", y.decimals, value) + "</text>\n";
  }
  // The lines carry no stroke of their own; each group sets one, so the grid is light and the
  // ticks dark.
  svg += "<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n" + grid + "</g>\n";
  svg += "<g stroke=\"#333333\" stroke-width=\"1\">\n" + ticks + "</g>\n";
  svg += "<g font-size=\"12\" fill=\"#222222\">\n" + labels + "</g>\n";

  // The frame, then the data inside it.
  svg += "<rect x=\"" + pixels(kLeft) + "\" y=\"" + pixels(top) + "\" width=\"" + pixels(width) +
         "\" height=\"" + pixels(kPlotHeight) +
         "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n<g>\n";
  // The data are drawn in order: rules first, then paths in the order they were added, then marks
  // on top.
  for (const Rule& rule : rules_) {
    svg += "<path d=\"M" + pixels(kLeft) + " " + pixels(py(rule.y)) + "H" + pixels(kRight) + "\"" +
           strokeAttributes(rule.stroke) + "/>\n";
  }
  for (const Path& path : paths_) {
    std::string d;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
      // A joined path moves only at its start. A segments path moves at each even index, so points
      // p0 to p3 of two pieces give "M p0 L p1 M p2 L p3".
      const bool move = i == 0 || (!path.joined && i % 2 == 0);
      d += (move ? "M" : "L") + pixels(px(path.points[i].x)) + " " + pixels(py(path.points[i].y));
    }
    // A path without points writes nothing.
    if (!d.empty()) {
      svg += "<path d=\"" + d + "\"" +
             strokeAttributes(path.stroke,
                              path.joined && path.stroke.dash == Dash::Solid ? "round" : "butt") +
             "/>\n";
    }
  }
  for (const Mark& mark : marks_) {
    svg += markSvg(px(mark.at.x), py(mark.at.y), mark.marker, mark.color, mark.size);
  }
  svg += "</g>\n";

  // Axis labels.
  svg += "<text x=\"" + pixels((kLeft + kRight) / 2.0) + "\" y=\"" + pixels(bottom + 40) +
         "\" text-anchor=\"middle\" font-size=\"13\" fill=\"#111111\">" + escaped(xLabel_) +
         "</text>\n";
  // The y label is rotated a quarter turn about x 20, centred on the plot's height.
  svg += "<text transform=\"translate(20 " + pixels(top + kPlotHeight / 2.0) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"13\" fill=\"#111111\">" +
         escaped(yLabel_) + "</text>\n";
  // The legend and caption come after the plot, at the heights laid out above.
  return svg + below + "</svg>\n";
}

}  // namespace fctable
