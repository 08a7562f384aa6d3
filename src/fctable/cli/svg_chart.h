// A chart written as SVG: a plot area with axes, ticks and labels in the
// units of the data, a title (and a line under it), a legend and a caption,
// and polylines, separate segments, marks and horizontal rules drawn in
// data coordinates. No plotting library: the SVG is text (plot_rendering.h
// turns it into PDF or PNG).
//
// The axes run a little beyond the data on every side, so that nothing
// drawn sits on the frame; their ticks fall where they fall within them.
// The picture is kWidth pixels wide; the legend and the caption are set
// below the plot, a row of 18 (legend) or 15 (caption) pixels each, so that
// they hide nothing. The root element carries the mapping from data to
// pixels, so that a test can find where a value is drawn:
// data-plot-area="LEFT TOP WIDTH HEIGHT" (pixels) and data-x-axis="FROM TO",
// data-y-axis="FROM TO" (the data at the left and right, bottom and top
// edges of the plot area).
//
// Segments end exactly at their ends (no round caps), so that a gap between
// two of them is drawn as wide as it is. A belt of continuous x is one
// horizontal segment [x1, x2] per mu, or a polyline along each edge.
#pragma once

#include <string>
#include <vector>

#include "series_style.h"

namespace fctable {

struct ChartPoint {
  double x;
  double y;
};

struct ChartSegment {
  ChartPoint from;
  ChartPoint to;
};

struct Stroke {
  const char* color = kPalette[0];
  double width = 2.0;  // pixels
  Dash dash = Dash::Solid;
};

// How a legend entry shows its series: a stretch of its line, a vertical
// bar ending in its mark, or its mark alone.
enum class LegendSample { Line, Bar, Mark };

class SvgChart {
 public:
  static constexpr int kWidth = 600;
  static constexpr int kLeft = 70;
  static constexpr int kRight = 584;
  static constexpr int kPlotHeight = 326;

  SvgChart(std::string title, std::string xLabel, std::string yLabel);

  // A second line under the title, in smaller type (what the model adds).
  void subtitle(std::string text) { subtitle_ = std::move(text); }

  // The axes cover these values (and what is drawn).
  void include(double x, double y);
  // The y axis covers 0 too.
  void startYAtZero() { yFromZero_ = true; }
  // The x axis counts: ticks at whole numbers only, and room of more than
  // half a count beside the first and the last, for bars drawn about them.
  void countsOnX() { countsOnX_ = true; }

  // Pixels per unit of x and of y, as the axes stand with what has been
  // included so far (so a plot includes its range before it sizes its
  // bars).
  double xPixels() const;
  double yPixels() const;
  // Whether marks at these x (in any order) would stand at least `gap`
  // pixels apart: where they would not, they are a string of beads that
  // tells nothing, and a plot leaves them out.
  bool xApart(std::vector<double> xs, double gap) const;

  void line(std::vector<ChartPoint> points, const Stroke& stroke);
  void segments(std::vector<ChartSegment> pieces, const Stroke& stroke);
  // A mark `size` pixels from its centre to its edge.
  void mark(ChartPoint at, Marker marker, const char* color, double size);
  // A line across the whole plot area at y.
  void horizontalRule(double y, const Stroke& stroke);
  void legend(std::string text, const Stroke& stroke, LegendSample sample = LegendSample::Line,
              Marker marker = Marker::Tick);
  // Small print under the legend (the model and the conventions), wrapped
  // to the plot's width; also the picture's description.
  void caption(std::string text) { caption_ = std::move(text); }

  std::string svg() const;

 private:
  struct Path {
    std::vector<ChartPoint> points;
    bool joined;  // a polyline, or separate segments point to point
    Stroke stroke;
  };
  struct Mark {
    ChartPoint at;
    Marker marker;
    const char* color;
    double size;
  };
  struct Rule {
    double y;
    Stroke stroke;
  };
  struct LegendEntry {
    std::string text;
    Stroke stroke;
    LegendSample sample;
    Marker marker;
  };
  struct Axes;

  int top() const { return subtitle_.empty() ? 40 : 56; }
  Axes axes() const;

  std::string title_;
  std::string subtitle_;
  std::string xLabel_;
  std::string yLabel_;
  std::string caption_;
  bool any_ = false;
  double xMin_ = 0.0, xMax_ = 0.0, yMin_ = 0.0, yMax_ = 0.0;
  bool yFromZero_ = false;
  bool countsOnX_ = false;
  std::vector<Path> paths_;
  std::vector<Mark> marks_;
  std::vector<Rule> rules_;
  std::vector<LegendEntry> legend_;
};

}  // namespace fctable
