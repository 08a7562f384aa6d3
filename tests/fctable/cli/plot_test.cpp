// The plots as a person sees them: each SVG rendered to PNG by rsvg-convert
// and a few pixels sampled where the numbers say the curves are, and where
// they say nothing is drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <png.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "poisson_reference.h"
#include "run_fc_table.h"
#include "svg_chart.h"
#include "table_files.h"

namespace fctable {
namespace {

using nlohmann::json;

struct Rgb {
  int r;
  int g;
  int b;
};

Rgb colorOf(const char* hex) {
  const long value = std::strtol(hex + 1, nullptr, 16);
  return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
          static_cast<int>(value & 0xFF)};
}

constexpr Rgb kWhite{255, 255, 255};

// A rendered plot, and the mapping from data to its pixels that the SVG
// states on its root element.
class Plot {
 public:
  explicit Plot(const std::string& svgPath) {
    svg_ = testing::fileBytes(svgPath);
    const std::string png = svgPath + ".png";
    const std::string command = std::string(RSVG_CONVERT) + " -o '" + png + "' '" + svgPath + "'";
    if (std::system(command.c_str()) != 0) {
      ADD_FAILURE() << command << " failed";
      return;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
      ADD_FAILURE() << "cannot read " << png;
      return;
    }
    image.format = PNG_FORMAT_RGB;
    pixels_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) {
      ADD_FAILURE() << "cannot decode " << png;
      return;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    const std::vector<double> area = numbers("data-plot-area");
    const std::vector<double> x = numbers("data-x-axis");
    const std::vector<double> y = numbers("data-y-axis");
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
  int width() const { return width_; }
  double xFrom() const { return xFrom_; }
  double xTo() const { return xTo_; }
  double yFrom() const { return yFrom_; }
  double yTo() const { return yTo_; }

  double px(double x) const { return left_ + (x - xFrom_) / (xTo_ - xFrom_) * plotWidth_; }
  double py(double y) const {
    return top_ + plotHeight_ - (y - yFrom_) / (yTo_ - yFrom_) * plotHeight_;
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
  std::vector<double> numbers(const std::string& attribute) const {
    const std::size_t at = svg_.find(attribute + "=\"");
    std::vector<double> values;
    if (at == std::string::npos) return values;
    const std::size_t start = at + attribute.size() + 2;
    std::istringstream in(svg_.substr(start, svg_.find('"', start) - start));
    for (double value; in >> value;) values.push_back(value);
    return values;
  }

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

// The paper's Figure 7: b = 3, 90%. At mu = 0.5, 2 and 5 the segment runs
// from n1 to n2 of the region worked out by brute force, and no further.
TEST_F(PlotTest, BeltSegmentsSpanTheAcceptanceRegions) {
  plotted({"belt", "--b", "3", "--cl", "90%", "--mu", "0:15:0.25"}, "belt.svg");
  const Plot plot(plotPath_);
  EXPECT_EQ(plot.width(), 600);
  EXPECT_NE(plot.svg().find(">Confidence belt, b = 3, CL 90%</text>"), std::string::npos);
  EXPECT_NE(plot.svg().find(">n (observed count)</text>"), std::string::npos);
  EXPECT_NE(plot.svg().find(">mu (signal mean)</text>"), std::string::npos);
  EXPECT_NE(plot.svg().find(">conventions: none apply</text>"), std::string::npos);
  EXPECT_EQ(plot.yFrom(), 0.0);
  EXPECT_GE(plot.yTo(), 15.0);
  const Rgb belt = colorOf(kPalette[0]);
  for (const double mu : {0.5, 2.0, 5.0}) {
    const std::vector<int> region = testing::bruteForceRegion(mu, 3.0, 0.9);
    const double n1 = region.front();
    const double n2 = region.back();
    EXPECT_TRUE(plot.inkNear(n1, mu, belt)) << "mu = " << mu;
    EXPECT_TRUE(plot.inkNear(0.5 * (n1 + n2), mu, belt, 1)) << "mu = " << mu;
    EXPECT_TRUE(plot.inkNear(n2, mu, belt)) << "mu = " << mu;
    EXPECT_FALSE(plot.inkNear(n2 + 0.6, mu, belt, 1)) << "mu = " << mu;
    if (n1 > 0) {
      EXPECT_FALSE(plot.inkNear(n1 - 0.6, mu, belt, 1)) << "mu = " << mu;
    }
  }
}

// The limits of the paper's Table IV on their curves; below the lower limit
// nothing, between the limits the pale bar of the interval.
TEST_F(PlotTest, IntervalCurvesPassThroughTheLimits) {
  plotted({"interval", "--n", "0:10", "--b", "3", "--cl", "90%"}, "intervals.svg");
  const Plot plot(plotPath_);
  EXPECT_NE(plot.svg().find(">Confidence intervals for mu, b = 3, CL 90%</text>"),
            std::string::npos);
  EXPECT_NE(plot.svg().find(">conventions: A on (b' grid step 0.002)</text>"),
            std::string::npos);
  const Rgb curve = colorOf(kPalette[0]);
  const struct {
    int n;
    double lower;
    double upper;
  } table4[] = {{0, 0.00, 1.08}, {4, 0.00, 5.60}, {6, 0.15, 8.47}, {10, 2.63, 13.50}};
  for (const auto& row : table4) {
    EXPECT_TRUE(plot.inkNear(row.n, row.lower, curve)) << "n = " << row.n;
    EXPECT_TRUE(plot.inkNear(row.n, row.upper, curve)) << "n = " << row.n;
  }
  // Half-way from n = 9 to 10 the upper curve is half-way from 12.30 to 13.50.
  EXPECT_TRUE(plot.inkNear(9.5, 0.5 * (12.30 + 13.50), curve));
  // At n = 9 (lower limit 1.88): nothing at mu = 1, the interval's bar at 8.
  EXPECT_FALSE(plot.inkNear(9, 1.0, curve, 3));
  EXPECT_TRUE(plot.inkNear(9, 1.0, kWhite, 0, 2));
  const Rgb pale{199, 215, 239};  // the curve's colour at a quarter over white
  EXPECT_TRUE(plot.inkNear(9, 8.0, pale, 0, 20));
}

// The computed sensitivities are dots on their curve, and the calculator's
// interpolation runs beside them: at b = 2.2 it is 4.049820 at 90% (the
// calculator's own answer), at the table's rows b = 0 and 5 the values of
// the table, 2.44 and 5.18.
TEST_F(PlotTest, SensitivityCurveAndTheCalculatorsInterpolation) {
  const json document = plotted({"sensitivity", "--b", "0:5", "--cl", "90%"}, "sensitivity.svg");
  const Plot plot(plotPath_);
  EXPECT_NE(plot.svg().find(">Average upper limit of mu, CL 90%</text>"), std::string::npos);
  EXPECT_NE(plot.svg().find(">conventions: A on (b' grid step 0.002), B on</text>"),
            std::string::npos);
  ASSERT_EQ(document["results"].size(), 6U);
  const Rgb computed = colorOf(kPalette[0]);
  for (const json& point : document["results"]) {
    EXPECT_TRUE(plot.inkNear(point["b"], point["average_upper_limit"], computed)) << point;
  }
  EXPECT_FALSE(plot.inkNear(2.2, 2.0, computed, 3));
  const Rgb calculator = colorOf(kReferenceColor);
  for (const auto& [b, value] :
       {std::pair{2.2, 4.049820}, std::pair{0.0, 2.44}, std::pair{5.0, 5.18}}) {
    // Dashed: some dash lies within 8 pixels either side.
    EXPECT_TRUE(plot.inkInBox(plot.px(b), plot.py(value), 8, 3, calculator, 40)) << "b = " << b;
  }
}

// The coverage at each mu given is a dot on the curve, the confidence level
// is a dashed line, and the lowest coverage is ringed.
TEST_F(PlotTest, CoverageCurveLevelAndLowest) {
  const json document =
      plotted({"coverage", "--b", "3", "--cl", "90%", "--mu", "0:10:0.5"}, "coverage.svg");
  const Plot plot(plotPath_);
  EXPECT_NE(plot.svg().find(">Coverage of the 90% CL intervals, b = 3</text>"), std::string::npos);
  EXPECT_LE(plot.yFrom(), 0.9);
  EXPECT_GE(plot.yTo(), 1.0);
  const Rgb curve = colorOf(kPalette[0]);
  for (const json& point : document["results"]) {
    EXPECT_TRUE(plot.inkNear(point["mu"], point["coverage"], curve)) << point;
  }
  const Rgb level = colorOf(kReferenceColor);
  for (const double mu : {2.0, 4.5, 7.0}) {
    EXPECT_TRUE(plot.inkInBox(plot.px(mu), plot.py(0.9), 7, 1, level, 40)) << "mu = " << mu;
  }
  const json& lowest = document["minimum"];
  const Rgb ring = colorOf(kPalette[1]);
  const double x = plot.px(lowest["mu"]);
  const double y = plot.py(lowest["coverage"]);
  EXPECT_TRUE(plot.inkInBox(x, y - 6.0, 2, 1, ring)) << "the top of the ring";
  EXPECT_TRUE(plot.inkInBox(x, y + 6.0, 2, 1, ring)) << "the bottom of the ring";
  // Above the curve near mu = 2.2 (coverage 0.92 to 0.93) is blank.
  EXPECT_TRUE(plot.inkNear(2.2, 0.985, kWhite, 1, 2));
}

}  // namespace
}  // namespace fctable
