// A chart written as SVG: a plot area with axes, ticks and labels in the
// units of the data, a title, a legend, and lines, segments and dots drawn
// in data coordinates. No plotting library: the SVG is text.
//
// The picture is kWidth pixels wide and kHeight high, plus a row of 18
// pixels for each row of the legend and for the note, set below the plot so
// that they hide nothing. The root element carries the
// mapping from data to pixels, so that a test can find where a value is
// drawn: data-plot-area="LEFT TOP WIDTH HEIGHT" (pixels) and
// data-x-axis="FROM TO", data-y-axis="FROM TO" (the data at the left and
// right, bottom and top edges of the plot area).
#pragma once

#include <string>
#include <vector>

namespace fctable {

// The colours of successive series.
inline constexpr const char* kPalette[] = {"#1f5fbf", "#d0402b", "#2e9e44",
                                           "#8c4fbf", "#d08a10", "#11999e"};
inline constexpr const char* kReferenceColor = "#555555";
inline constexpr const char* paletteColor(std::size_t i) { return kPalette[i % 6]; }

struct ChartPoint {
  double x;
  double y;
};

struct Stroke {
  const char* color = kPalette[0];
  double width = 2.0;
  bool dashed = false;
  double opacity = 1.0;
};

// How a legend entry shows its series: a stretch of its line, a dot, a ring.
enum class LegendMark { Line, Dot, Ring };

class SvgChart {
 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 420;
  static constexpr int kLeft = 66;
  static constexpr int kTop = 40;
  static constexpr int kRight = 584;
  static constexpr int kBottom = 366;

  SvgChart(std::string title, std::string xLabel, std::string yLabel);

  // The axes include these values, then widen to whole ticks.
  void include(double x, double y);
  // The y axis starts at 0 unless data lie below it.
  void startYAtZero() { yFromZero_ = true; }
  // Ticks of the x axis at whole numbers only, for counts.
  void wholeXTicks() { wholeX_ = true; }

  void line(std::vector<ChartPoint> points, const Stroke& stroke);
  void dot(ChartPoint at, double radius, const char* color, bool ring = false);
  // A line across the whole plot area at y.
  void horizontalRule(double y, const Stroke& stroke);
  void legend(std::string text, const Stroke& stroke, LegendMark mark = LegendMark::Line);
  // A line of small print under the legend (how the result was computed),
  // also the picture's description.
  void note(std::string text) { note_ = std::move(text); }

  std::string svg() const;

 private:
  struct Line {
    std::vector<ChartPoint> points;
    Stroke stroke;
  };
  struct Dot {
    ChartPoint at;
    double radius;
    const char* color;
    bool ring;
  };
  struct Rule {
    double y;
    Stroke stroke;
  };
  struct LegendEntry {
    std::string text;
    Stroke stroke;
    LegendMark mark;
  };

  std::string title_;
  std::string xLabel_;
  std::string yLabel_;
  std::string note_;
  bool any_ = false;
  double xMin_ = 0.0, xMax_ = 0.0, yMin_ = 0.0, yMax_ = 0.0;
  bool yFromZero_ = false;
  bool wholeX_ = false;
  std::vector<Line> lines_;
  std::vector<Dot> dots_;
  std::vector<Rule> rules_;
  std::vector<LegendEntry> legend_;
};

}  // namespace fctable
