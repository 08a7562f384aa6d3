// The plots as a person sees them: each SVG rendered to PNG by rsvg-convert
// (or fc-table's own PNG read as it is) and a few pixels sampled where the
// numbers say something is drawn, and where they say nothing is: in the
// gaps of an interval, beyond a region's last count, on the frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <png.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "poisson_reference.h"
#include "run_fc_table.h"
#include "series_style.h"
#include "table_files.h"

namespace fctable {
namespace {

using nlohmann::json;

struct Rgb {
  int r;
  int g;
  int b;
  bool operator<(const Rgb& other) const {
    return std::tie(r, g, b) < std::tie(other.r, other.g, other.b);
  }
};

Rgb colorOf(const char* hex) {
  const long value = std::strtol(hex + 1, nullptr, 16);
  return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
          static_cast<int>(value & 0xFF)};
}

constexpr Rgb kWhite{255, 255, 255};
// The frame, a line of 1 pixel between two rows of pixels: half its colour
// over white in each.
constexpr Rgb kFrame{0x99, 0x99, 0x99};

// A number the root element of an SVG states: the first of its attribute.
std::vector<double> rootNumbers(const std::string& svg, const std::string& attribute) {
  const std::size_t at = svg.find(" " + attribute + "=\"");
  std::vector<double> values;
  if (at == std::string::npos) return values;
  const std::size_t start = at + attribute.size() + 3;
  std::istringstream in(svg.substr(start, svg.find('"', start) - start));
  for (double value; in >> value;) values.push_back(value);
  return values;
}

// A rendered plot, and the mapping from data to its pixels that the SVG
// states on its root element. The pixels are the SVG rendered by
// rsvg-convert, or a PNG that fc-table wrote of the same plot at `scale`
// pixels per SVG pixel.
class Plot {
 public:
  explicit Plot(const std::string& svgPath, std::string pngPath = {}, double scale = 1.0)
      : scale_(scale) {
    svg_ = testing::fileBytes(svgPath);
    if (pngPath.empty()) {
      pngPath = svgPath + ".png";
      const std::string command =
          std::string(RSVG_CONVERT) + " -o '" + pngPath + "' '" + svgPath + "'";
      if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command << " failed";
        return;
      }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pngPath.c_str())) {
      ADD_FAILURE() << "cannot read " << pngPath;
      return;
    }
    image.format = PNG_FORMAT_RGB;
    pixels_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) {
      ADD_FAILURE() << "cannot decode " << pngPath;
      return;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    const std::vector<double> area = rootNumbers(svg_, "data-plot-area");
    const std::vector<double> x = rootNumbers(svg_, "data-x-axis");
    const std::vector<double> y = rootNumbers(svg_, "data-y-axis");
    if (area.size() != 4 || x.size() != 2 || y.size() != 2) {
      ADD_FAILURE() << "no mapping on the root element";
      return;
    }
    left_ = area[0];
    top_ = area[1];
    plotWidth_ = area[2];
    plotHeight_ = area[3];
    xFrom_ = x[0];
    xTo_ = x[1];
    yFrom_ = y[0];
    yTo_ = y[1];
  }

  const std::string& svg() const { return svg_; }
  bool shows(const std::string& text) const {
    return svg_.find(">" + text + "</text>") != std::string::npos;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  double yFrom() const { return yFrom_; }
  double yTo() const { return yTo_; }

  // The frame's edges, in pixels.
  double left() const { return scale_ * left_; }
  double right() const { return scale_ * (left_ + plotWidth_); }
  double top() const { return scale_ * top_; }
  double bottom() const { return scale_ * (top_ + plotHeight_); }

  double px(double x) const {
    return scale_ * (left_ + (x - xFrom_) / (xTo_ - xFrom_) * plotWidth_);
  }
  double py(double y) const {
    return scale_ * (top_ + plotHeight_ - (y - yFrom_) / (yTo_ - yFrom_) * plotHeight_);
  }

  Rgb pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           3;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }

  // Whether a pixel within `radius` of the data point (x, y) has a colour
  // within `tolerance` of `color` (in each channel).
  bool inkNear(double x, double y, Rgb color, int radius = 2, int tolerance = 48) const {
    return inkInBox(px(x), py(y), radius, radius, color, tolerance);
  }

  bool inkInBox(double cx, double cy, int dx, int dy, Rgb color, int tolerance = 48) const {
    const auto x0 = static_cast<int>(std::lround(cx));
    const auto y0 = static_cast<int>(std::lround(cy));
    for (int y = y0 - dy; y <= y0 + dy; ++y) {
      for (int x = x0 - dx; x <= x0 + dx; ++x) {
        const Rgb p = pixel(x, y);
        if (std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
            std::abs(p.b - color.b) <= tolerance) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  double scale_;
  std::string svg_;
  std::vector<unsigned char> pixels_;
  int width_ = 0;
  int height_ = 0;
  double left_ = 0, top_ = 0, plotWidth_ = 1, plotHeight_ = 1;
  double xFrom_ = 0, xTo_ = 1, yFrom_ = 0, yTo_ = 1;
};

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = ::testing::TempDir() + "fctable-plots-" + std::to_string(::getpid());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Runs fc-table with --plot and --format json; the JSON it printed.
  json plotted(std::vector<std::string> args, const std::string& name) {
    plotPath_ = directory_ + "/" + name;
    args.insert(args.end(), {"--plot", plotPath_, "--format", "json"});
    const testing::ProgramRun run = testing::runFcTable(args);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return json::parse(run.out);
  }

  std::string directory_;
  std::string plotPath_;
};

const Rgb kFirst = colorOf(kPalette[0]);

// The paper's Figure 7: b = 3, 90%. At mu = 0.5, 2 and 5 the segment runs
// from n1 to n2 of the region worked out by brute force, and no further;
// the rows at mu = 0 and 15, the first and the last, lie inside the frame.
TEST_F(PlotTest, BeltSegmentsSpanTheAcceptanceRegions) {
  plotted({"belt", "--b", "3", "--cl", "90%", "--mu", "0:15:0.25"}, "belt.svg");
  const Plot plot(plotPath_);
  EXPECT_EQ(plot.width(), 600);
  EXPECT_TRUE(plot.shows("Confidence belt, b = 3, 90% CL"));
  EXPECT_TRUE(plot.shows("observed count n (events)"));
  EXPECT_TRUE(plot.shows("signal mean μ (events)"));
  EXPECT_NE(plot.svg().find("Poisson count n of mean μ + b, b known; conventions: none apply"),
            std::string::npos);
  for (const double mu : {0.5, 2.0, 5.0}) {
    const std::vector<int> region = testing::bruteForceRegion(mu, 3.0, 0.9);
    const double n1 = region.front();
    const double n2 = region.back();
    EXPECT_TRUE(plot.inkNear(n1, mu, kFirst)) << "mu = " << mu;
    EXPECT_TRUE(plot.inkNear(0.5 * (n1 + n2), mu, kFirst, 1)) << "mu = " << mu;
    EXPECT_TRUE(plot.inkNear(n2, mu, kFirst)) << "mu = " << mu;
    EXPECT_FALSE(plot.inkNear(n2 + 0.6, mu, kFirst, 1)) << "mu = " << mu;
    if (n1 > 0) {
      EXPECT_FALSE(plot.inkNear(n1 - 0.6, mu, kFirst, 1)) << "mu = " << mu;
    }
  }
  // mu = 0 accepts 0..5, mu = 15 accepts 10..25 or so: both rows drawn, a
  // few pixels off the frame, which keeps its own colour.
  EXPECT_LT(plot.yFrom(), 0.0);
  EXPECT_GT(plot.yTo(), 15.0);
  EXPECT_LE(plot.py(0.0), plot.bottom() - 4.0);
  EXPECT_GE(plot.py(15.0), plot.top() + 4.0);
  EXPECT_TRUE(plot.inkNear(2.0, 0.0, kFirst, 0));
  EXPECT_TRUE(plot.inkInBox(plot.px(2.0), plot.bottom(), 0, 0, kFrame, 24));
  EXPECT_FALSE(plot.inkInBox(plot.px(2.0), plot.bottom(), 0, 1, kFirst));
  EXPECT_TRUE(plot.inkNear(15.0, 15.0, kFirst, 0));
  EXPECT_TRUE(plot.inkInBox(plot.px(15.0), plot.top() - 1.0, 0, 0, kFrame, 24));
  EXPECT_FALSE(plot.inkInBox(plot.px(15.0), plot.top(), 0, 1, kFirst));
}

// A region of one count is a bar, not a dot: b = 0, mu = 0 accepts n = 0
// alone, drawn about 0 and inside the frame. A region with a hole is broken
// there: with a 40% background uncertainty at b = 6, mu = 3.3 leaves out 2.
TEST_F(PlotTest, BeltShowsOneCountAndAHole) {
  plotted({"belt", "--b", "0", "--cl", "90%", "--mu", "0:5:0.25"}, "belt0.svg");
  const Plot alone(plotPath_);
  EXPECT_TRUE(alone.inkNear(-0.2, 0.0, kFirst, 0));
  EXPECT_TRUE(alone.inkNear(0.2, 0.0, kFirst, 0));
  EXPECT_FALSE(alone.inkNear(0.6, 0.0, kFirst, 1));
  EXPECT_GE(alone.px(-0.3), alone.left() + 4.0);

  const json document = plotted({"belt", "--b", "6", "--cl", "90%", "--mu", "3.3",
                                 "--background-uncertainty", "40%"},
                                "hole.svg");
  ASSERT_EQ(document["results"][0]["missing"], json::array({2}));
  const Plot hole(plotPath_);
  EXPECT_TRUE(hole.shows("Confidence belt, nominal b = 6, 90% CL"));
  EXPECT_TRUE(hole.shows("background ± 40% (1σ, Gaussian truncated at 0)"));
  EXPECT_TRUE(hole.shows("the acceptance region of each μ; a break: a count left out"));
  EXPECT_TRUE(hole.inkNear(1.0, 3.3, kFirst, 0));
  EXPECT_FALSE(hole.inkNear(2.0, 3.3, kFirst, 2));
  EXPECT_TRUE(hole.inkNear(3.0, 3.3, kFirst, 0));
}

// The limits of the paper's Table IV on the ends of the bars; between the
// limits the bar, below the lower limit nothing, and nothing between two
// counts (no line joins the limits of n = 9 and 10). The bars of n = 0 and
// 10, marks and all, lie inside the frame.
TEST_F(PlotTest, IntervalBarsEndAtTheLimits) {
  plotted({"interval", "--n", "0:10", "--b", "3", "--cl", "90%"}, "intervals.svg");
  const Plot plot(plotPath_);
  EXPECT_TRUE(plot.shows("Confidence intervals for μ, b = 3, 90% CL"));
  EXPECT_TRUE(plot.shows("b = 3, 90% CL"));
  EXPECT_NE(plot.svg().find("Each bar: the μ accepted at n. Poisson count n of mean μ + b, b "
                            "known; conventions: A on (b' grid step 0.002)"),
            std::string::npos);
  const struct {
    int n;
    double lower;
    double upper;
  } table4[] = {{0, 0.00, 1.08}, {4, 0.00, 5.60}, {6, 0.15, 8.47}, {10, 2.63, 13.50}};
  for (const auto& row : table4) {
    EXPECT_TRUE(plot.inkNear(row.n, row.lower, kFirst)) << "n = " << row.n;
    EXPECT_TRUE(plot.inkNear(row.n, row.upper, kFirst)) << "n = " << row.n;
    EXPECT_TRUE(plot.inkNear(row.n, 0.5 * (row.lower + row.upper), kFirst, 0)) << "n = " << row.n;
    EXPECT_FALSE(plot.inkNear(row.n, row.upper + 0.4, kFirst, 1)) << "n = " << row.n;
  }
  EXPECT_FALSE(plot.inkNear(9.5, 0.5 * (12.30 + 13.50), kFirst, 3));
  EXPECT_FALSE(plot.inkNear(9, 1.0, kFirst, 3));
  EXPECT_TRUE(plot.inkNear(9, 1.0, kWhite, 0, 2));
  EXPECT_LE(plot.py(0.0), plot.bottom() - 4.0);
  EXPECT_GE(plot.px(0.0) - 6.0, plot.left() + 4.0);
  EXPECT_LE(plot.px(10.0) + 6.0, plot.right() - 4.0);
  EXPECT_TRUE(plot.inkInBox(plot.px(0.0), plot.bottom(), 0, 0, kFrame, 24));
  EXPECT_FALSE(plot.inkInBox(plot.px(0.0), plot.bottom(), 0, 1, kFirst));
}

// Where the accepted mu have gaps the bar is broken: nothing is drawn
// inside a gap, the stretches on both sides are. Each case: a command, the
// count, the gap (from the report) and a mu in a stretch on each side.
TEST_F(PlotTest, IntervalGapsAreLeftEmpty) {
  const struct {
    std::vector<std::string> args;
    int n;
    double gapFrom;
    double gapTo;
  } cases[] = {
      // b = 3.5, 90%: [0.00, 0.75] [1.03, 1.06].
      {{"interval", "--n", "0:10", "--b", "3.5", "--cl", "90%"}, 0, 0.7502, 1.0296},
      // A 100% efficiency uncertainty: [0.00, 7.92] [8.00, 8.22] [8.51, 8.52].
      {{"interval", "--n", "0:6", "--b", "3", "--efficiency-uncertainty", "100%", "--no-monotone"}, 3, 8.2230,
       8.5085},
  };
  for (const auto& c : cases) {
    const json document = plotted(c.args, "gaps.svg");
    const Plot plot(plotPath_);
    const json& interval = document["results"][static_cast<std::size_t>(c.n)];
    ASSERT_GE(interval["stretches"].size(), 2U) << interval;
    const double middle = 0.5 * (c.gapFrom + c.gapTo);
    EXPECT_FALSE(plot.inkNear(c.n, middle, kFirst, 0)) << interval;
    EXPECT_TRUE(plot.inkNear(c.n, middle, kWhite, 0, 24)) << interval;
    EXPECT_TRUE(plot.inkNear(c.n, c.gapFrom - 0.1, kFirst, 0)) << interval;
    EXPECT_TRUE(plot.inkNear(c.n, c.gapTo + 0.005, kFirst, 1)) << interval;
    EXPECT_NE(plot.svg().find("Each bar: the μ accepted at n, broken where they have gaps."),
              std::string::npos);
  }
}

// Several series stand side by side, each in its own colour, and the
// legend names the background and level of each.
TEST_F(PlotTest, IntervalSeriesDifferInColour) {
  const json document =
      plotted({"interval", "--n", "0:6", "--b", "0,3", "--cl", "90%,95%"}, "series.svg");
  const Plot plot(plotPath_);
  EXPECT_TRUE(plot.shows("Confidence intervals for μ"));
  std::set<Rgb> colours;
  // The series in the order of the legend: b = 0 at 90% and 95%, then b = 3.
  const std::vector<std::pair<double, double>> series = {{0, 0.9}, {0, 0.95}, {3, 0.9}, {3, 0.95}};
  for (std::size_t k = 0; k < series.size(); ++k) {
    const auto [b, cl] = series[k];
    EXPECT_TRUE(plot.shows("b = " + std::to_string(static_cast<int>(b)) + ", " +
                           (cl == 0.9 ? "90" : "95") + "% CL"));
    const Rgb colour = colorOf(seriesStyle(k).color);
    colours.insert(colour);
    for (const json& interval : document["results"]) {
      if (interval["b"] != b || interval["cl"] != cl || interval["n"] != 4) continue;
      // Series k of 4 stands (k - 1.5) * 0.7 / 3 counts from n = 4.
      const double x = 4.0 + (static_cast<double>(k) - 1.5) * 0.7 / 3.0;
      const double middle = 0.5 * (interval["lower"].get<double>() + interval["upper"].get<double>());
      EXPECT_TRUE(plot.inkNear(x, middle, colour, 1, 30)) << interval;
      for (std::size_t other = 0; other < series.size(); ++other) {
        if (other == k) continue;
        EXPECT_FALSE(plot.inkNear(x, middle, colorOf(seriesStyle(other).color), 0, 30))
            << interval << " in the colour of series " << other;
      }
    }
  }
  EXPECT_EQ(colours.size(), series.size());
}

// No two series of a plot look alike: colour and line style (lines), colour
// and end mark (bars); neighbours differ in both colour and line style. A
// plot of more series than that is refused before any computation.
TEST(SeriesStyles, NoTwoSeriesLookAlike) {
  std::set<std::pair<std::string, int>> lines;
  std::set<std::pair<std::string, int>> bars;
  for (std::size_t k = 0; k < kDistinctSeries; ++k) {
    const SeriesStyle style = seriesStyle(k);
    lines.insert({style.color, static_cast<int>(style.dash)});
    bars.insert({style.color, static_cast<int>(style.endMark)});
    if (k > 0) {
      EXPECT_NE(std::string(style.color), seriesStyle(k - 1).color) << k;
      EXPECT_NE(style.dash, seriesStyle(k - 1).dash) << k;
    }
  }
  EXPECT_EQ(lines.size(), kDistinctSeries);
  EXPECT_EQ(bars.size(), kDistinctSeries);
  EXPECT_EQ(seriesStyle(0).endMark, Marker::Tick);

  const testing::ProgramRun run = testing::runFcTable(
      {"interval", "--n", "1", "--b", "0:7", "--cl", "68%,90%,95%,99%", "--plot", "p.svg"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.err,
            "fc-table: a plot tells at most 28 series apart (each background and level); this "
            "one would draw 32: give fewer, or leave out --plot\n");
}

// The computed sensitivities are dots on their curves, in the colours and
// line styles of their series, and the calculator's interpolation runs
// beside them: at b = 2.2 it is 4.049820 at 90% (the calculator's own
// answer), at the table's rows b = 0 and 5 the values of the table, 2.44
// and 5.18.
TEST_F(PlotTest, SensitivityCurvesAndTheCalculatorsInterpolation) {
  const json document =
      plotted({"sensitivity", "--b", "0:5", "--cl", "90%,95%"}, "sensitivity.svg");
  const Plot plot(plotPath_);
  EXPECT_TRUE(plot.shows("Average upper limit of μ, 90% and 95% CL"));
  EXPECT_TRUE(plot.shows("background b (events)"));
  EXPECT_TRUE(plot.shows("fc_tab12.dat as the calculator interpolates it"));
  EXPECT_NE(plot.svg().find("Dots: the backgrounds computed. Poisson count n of mean μ + b, b "
                            "known; conventions: A on (b' grid step 0.002), B on"),
            std::string::npos);
  ASSERT_EQ(document["results"].size(), 12U);
  for (const json& point : document["results"]) {
    const Rgb colour = colorOf(seriesStyle(point["cl"] == 0.9 ? 0 : 1).color);
    EXPECT_TRUE(plot.inkNear(point["b"], point["average_upper_limit"], colour)) << point;
  }
  EXPECT_NE(plot.svg().find("stroke=\"" + std::string(kPalette[1]) +
                            "\" stroke-width=\"2.20\" stroke-linejoin=\"round\" "
                            "stroke-linecap=\"butt\" stroke-dasharray=\"8 4\""),
            std::string::npos);
  EXPECT_FALSE(plot.inkNear(2.2, 2.0, kFirst, 3));
  const Rgb calculator = colorOf(kReferenceColor);
  for (const auto& [b, value] :
       {std::pair{2.2, 4.049820}, std::pair{0.0, 2.44}, std::pair{5.0, 5.18}}) {
    // Dashed (and under a dot at the backgrounds computed): some dash lies
    // within 12 pixels either side.
    EXPECT_TRUE(plot.inkInBox(plot.px(b), plot.py(value), 12, 3, calculator, 40)) << "b = " << b;
  }
}

// With uncertainties the axis says the background is nominal, the title
// names the uncertainties, and the calculator's curve says it is of a
// known background.
TEST_F(PlotTest, SensitivityWithUncertaintiesNamesThem) {
  plotted({"sensitivity", "--b", "1:4", "--cl", "90%", "--background-uncertainty", "20%",
           "--no-monotone"},
          "uncertain.svg");
  const Plot plot(plotPath_);
  EXPECT_TRUE(plot.shows("nominal background b (events)"));
  EXPECT_TRUE(plot.shows("background ± 20% (1σ, Gaussian truncated at 0)"));
  EXPECT_TRUE(plot.shows("fc_tab12.dat as the calculator interpolates it (b known, ε = 1)"));
  EXPECT_NE(plot.svg().find("likelihood averaged over b, Hill's ordering; conventions: A off, B on"),
            std::string::npos);
  EXPECT_EQ(plot.svg().find("+-"), std::string::npos);
  EXPECT_EQ(plot.svg().find("mu"), std::string::npos);
}

// The coverage at each mu given is a dot on the curve, the confidence level
// is a dashed line, and the lowest coverage is ringed. Where the coverage
// jumps (up from 0.900 to 0.942 as mu falls below 5.5973) nothing is drawn
// between its two sides.
TEST_F(PlotTest, CoverageCurveLevelAndLowest) {
  const json document =
      plotted({"coverage", "--b", "3", "--cl", "90%", "--mu", "0:10:0.5"}, "coverage.svg");
  const Plot plot(plotPath_);
  EXPECT_TRUE(plot.shows("Coverage of the 90% CL intervals, b = 3"));
  EXPECT_TRUE(plot.shows("true signal mean μ (events)"));
  EXPECT_LE(plot.yFrom(), 0.88);
  EXPECT_GT(plot.yTo(), 1.0);
  for (const json& point : document["results"]) {
    EXPECT_TRUE(plot.inkNear(point["mu"], point["coverage"], kFirst)) << point;
  }
  const Rgb level = colorOf(kReferenceColor);
  for (const double mu : {2.0, 4.5, 7.0}) {
    EXPECT_TRUE(plot.inkInBox(plot.px(mu), plot.py(0.9), 7, 1, level, 40)) << "mu = " << mu;
  }
  const json& lowest = document["minimum"];
  ASSERT_EQ(lowest["approached_from"], "above");
  const Rgb ring = colorOf(kPalette[1]);
  const double x = plot.px(lowest["mu"]);
  const double y = plot.py(lowest["coverage"]);
  EXPECT_TRUE(plot.inkInBox(x, y - 6.0, 2, 1, ring)) << "the top of the ring";
  EXPECT_TRUE(plot.inkInBox(x, y + 6.0, 2, 1, ring)) << "the bottom of the ring";
  EXPECT_TRUE(plot.inkNear(lowest["mu"].get<double>() - 0.02, 0.942, kFirst, 2));
  EXPECT_FALSE(plot.inkInBox(x, plot.py(0.921), 1, 8, kFirst));
  // Above the curve near mu = 2.2 (coverage 0.92 to 0.93) is blank.
  EXPECT_TRUE(plot.inkNear(2.2, 0.985, kWhite, 1, 2));
}

// Dense points are no string of beads: 101 backgrounds, the curves alone;
// 1,001 mu, the curve and the ring (on the plot and in the legend).
TEST_F(PlotTest, DensePointsHaveNoDots) {
  plotted({"sensitivity", "--b", "0:10:0.1", "--cl", "90%"}, "dense-sensitivity.svg");
  EXPECT_EQ(testing::fileBytes(plotPath_).find("<circle"), std::string::npos);
  plotted({"coverage", "--b", "3", "--cl", "90%", "--mu", "0:10:0.01"}, "dense.svg");
  const Plot plot(plotPath_);
  const std::string& svg = plot.svg();
  std::size_t circles = 0;
  for (std::size_t at = svg.find("<circle"); at != std::string::npos;
       at = svg.find("<circle", at + 1)) {
    ++circles;
  }
  EXPECT_EQ(circles, 2U);
  EXPECT_TRUE(plot.shows("exact coverage"));
}

// Each kind of plot as PDF and PNG: the format's signature, and the size
// that the SVG of the same plot gives (PNG twice its pixels, PDF its pixels
// at 96 to the inch, in points). The PNG is the picture the SVG is: its
// gap (b = 3.5, n = 0) empty, its bar on either side.
TEST_F(PlotTest, PdfAndPngOfEachKind) {
#if FCTABLE_PLOT_RENDERING
  const std::vector<std::vector<std::string>> kinds = {
      {"sensitivity", "--b", "0:5", "--cl", "90%"},
      {"interval", "--n", "0:10", "--b", "3.5", "--cl", "90%"},
      {"belt", "--b", "3", "--cl", "90%", "--mu", "0:15:0.25"},
      {"coverage", "--b", "3", "--cl", "90%", "--mu", "0:10:0.5"},
  };
  for (const std::vector<std::string>& kind : kinds) {
    plotted(kind, kind[0] + ".svg");
    const std::string svgPath = plotPath_;
    const std::vector<double> size = {rootNumbers(testing::fileBytes(svgPath), "width").at(0),
                                      rootNumbers(testing::fileBytes(svgPath), "height").at(0)};
    plotted(kind, kind[0] + ".PNG");
    const std::string png = testing::fileBytes(plotPath_);
    ASSERT_GE(png.size(), 24U) << kind[0];
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << kind[0];
    const auto bigEndian = [&](std::size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR") << kind[0];
    EXPECT_EQ(bigEndian(16), 2 * size[0]) << kind[0];
    EXPECT_EQ(bigEndian(20), 2 * size[1]) << kind[0];
    if (kind[0] == "interval") {
      const Plot plot(svgPath, plotPath_, 2.0);
      EXPECT_FALSE(plot.inkNear(0, 0.89, kFirst, 1));
      EXPECT_TRUE(plot.inkNear(0, 0.4, kFirst, 0));
      EXPECT_TRUE(plot.inkNear(0, 1.045, kFirst, 1));
    }

    plotted(kind, kind[0] + ".pdf");
    const std::string pdf = testing::fileBytes(plotPath_);
    EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0U) << kind[0];
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos) << kind[0];
    std::ostringstream height;
    height << size[1] * 0.75;
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 450 " + height.str() + " ]"),
              std::string::npos)
        << kind[0] << ": " << size[1];
  }
#else
  // A build without librsvg and cairo refuses them, in one line, and
  // leaves no file.
  for (const std::string name : {"p.pdf", "p.png"}) {
    const std::string path = directory_ + "/" + name;
    const testing::ProgramRun run = testing::runFcTable({"sensitivity", "--b", "1", "--plot", path});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err,
              "fc-table: this fc-table was built without PDF and PNG plots (librsvg and cairo "
              "were not found): give a name ending in .svg, such as --plot plot.svg\n");
    EXPECT_FALSE(std::filesystem::exists(path));
  }
#endif
}

}  // namespace
}  // namespace fctable
