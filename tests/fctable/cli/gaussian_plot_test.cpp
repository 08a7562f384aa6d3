// The Gaussian measurement's plots as a person sees them: each SVG rendered
// to PNG by rsvg-convert, and its pixels sampled where the library's numbers
// say the belt, the limits and the coverage are drawn, and where nothing is.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fcsens/gaussian.h"
#include "run_fc_table.h"
#include "svg_chart.h"
#include "table_files.h"

namespace fctable {
namespace {

// A plot drawn by fc-table, rendered, with the mapping from data to pixels
// its root element states.
class RenderedPlot {
 public:
  explicit RenderedPlot(const std::string& svgPath) {
    const std::string svg = testing::fileBytes(svgPath);
    const std::string png = svgPath + ".png";
    const std::string command = std::string(RSVG_CONVERT) + " -o '" + png + "' '" + svgPath + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
      ADD_FAILURE() << "cannot read " << png;
      return;
    }
    image.format = PNG_FORMAT_RGB;
    pixels_.resize(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr), 0);
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    for (const auto& [attribute, into] :
         {std::pair{"data-plot-area", &area_}, {"data-x-axis", &xAxis_}, {"data-y-axis", &yAxis_}}) {
      const std::size_t at = svg.find(std::string(attribute) + "=\"") + std::string(attribute).size() + 2;
      std::istringstream in(svg.substr(at, svg.find('"', at) - at));
      for (double value; in >> value;) into->push_back(value);
    }
    EXPECT_EQ(area_.size(), 4U);
  }

  double px(double x) const {
    return area_[0] + (x - xAxis_[0]) / (xAxis_[1] - xAxis_[0]) * area_[2];
  }
  double py(double y) const {
    return area_[1] + area_[3] - (y - yAxis_[0]) / (yAxis_[1] - yAxis_[0]) * area_[3];
  }

  // Whether a pixel within 2 of the data point has the colour, to within 60
  // in each channel.
  bool inkNear(double x, double y, const char* hex) const {
    const long value = std::strtol(hex + 1, nullptr, 16);
    return pixelNear(x, y, {static_cast<int>(value >> 16 & 0xFF),
                            static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)},
                     60);
  }

  // Whether a pixel within 2 of the data point has a channel darker than
  // the grid's light grey (228): anything drawn there, a pale stroke too.
  bool drawnNear(double x, double y) const { return pixelNear(x, y, {0, 0, 0}, 210, false); }

 private:
  // A pixel near the point within `tolerance` of the colour in every
  // channel, or in any.
  bool pixelNear(double x, double y, const std::array<int, 3>& rgb, int tolerance,
                 bool every = true) const {
    const auto cx = static_cast<int>(std::lround(px(x)));
    const auto cy = static_cast<int>(std::lround(py(y)));
    for (int row = cy - 2; row <= cy + 2; ++row) {
      for (int column = cx - 2; column <= cx + 2; ++column) {
        if (row < 0 || column < 0 || row >= height_ || column >= width_) continue;
        const std::size_t at =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
             static_cast<std::size_t>(column)) * 3;
        int close = 0;
        for (std::size_t c = 0; c < 3; ++c) close += std::abs(pixels_[at + c] - rgb[c]) <= tolerance;
        const bool near = every ? close == 3 : close > 0;
        if (near) return true;
      }
    }
    return false;
  }

  std::vector<unsigned char> pixels_;
  int width_ = 0;
  int height_ = 0;
  std::vector<double> area_;
  std::vector<double> xAxis_;
  std::vector<double> yAxis_;
};

std::string plotOf(const std::vector<std::string>& args, const std::string& name) {
  static const testing::ScratchDirectory directory("gaussian-plots");
  const std::string path = directory.path() + "/" + name;
  std::vector<std::string> withPlot = args;
  withPlot.insert(withPlot.end(), {"--plot", path});
  const testing::ProgramRun run = testing::runFcTable(withPlot);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return path;
}

// Each region's ends on the two edges of the belt; the region of mu = 0,
// which reaches -inf, drawn to where the plot's x ends, 4 sigma below the
// smallest mu; nothing of the belt's
// colour beyond a region's end.
TEST(GaussianPlot, BeltIsDrawnWhereTheRegionsAre) {
  const std::vector<double> mus = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
  const RenderedPlot plot(
      plotOf({"belt", "--gaussian", "--cl", "90", "--mu", "0:4:0.5"}, "belt.svg"));
  const GaussianBelt belt = computeGaussianBelt({}, 0.9, mus);
  for (const GaussianRegion& region : belt.regions) {
    const double x1 = std::isinf(region.x1) ? mus.front() - 4.0 : region.x1;
    EXPECT_TRUE(plot.inkNear(x1, region.mu, kPalette[0])) << "mu = " << region.mu;
    EXPECT_TRUE(plot.inkNear(region.x2, region.mu, kPalette[0])) << "mu = " << region.mu;
    EXPECT_TRUE(plot.drawnNear(0.5 * (std::max(x1, region.x2 - 3.0) + region.x2), region.mu))
        << "mu = " << region.mu;
    // (At mu = 0 the x axis is there.)
    if (region.mu > 0.0) {
      EXPECT_FALSE(plot.drawnNear(region.x2 + 1.0, region.mu)) << "mu = " << region.mu;
    }
  }
}

// The lower and upper limit of each x; at each level in its own colour
// (the upper limits, where the levels' limits differ).
TEST(GaussianPlot, IntervalsAreDrawnAtTheirLimits) {
  const RenderedPlot one(plotOf({"interval", "--x", "-3:3:1", "--cl", "90"}, "interval.svg"));
  for (double x = -3.0; x <= 3.0; x += 1.0) {
    const GaussianInterval interval = computeGaussianInterval({}, x, 0.9);
    EXPECT_TRUE(one.inkNear(x, interval.lower, kPalette[0])) << x;
    EXPECT_TRUE(one.inkNear(x, interval.upper, kPalette[0])) << x;
    // (The first and last x are on the frame.)
    if (std::abs(x) < 3.0) {
      EXPECT_FALSE(one.drawnNear(x, interval.upper + 1.0)) << x;
    }
  }
  const RenderedPlot two(
      plotOf({"interval", "--x", "-3:3:1", "--cl", "68.27,99"}, "intervals.svg"));
  std::size_t series = 0;
  for (const double cl : {0.6827, 0.99}) {
    for (double x = -3.0; x <= 3.0; x += 1.0) {
      const GaussianInterval interval = computeGaussianInterval({}, x, cl);
      EXPECT_TRUE(two.inkNear(x, interval.upper, seriesStyle(series).color)) << x << " " << cl;
    }
    ++series;
  }
}

// The coverage at the level, at each mu given.
TEST(GaussianPlot, CoverageIsDrawnAtTheLevel) {
  const RenderedPlot plot(plotOf(
      {"coverage", "--gaussian", "--cl", "90", "--mu", "0:1:0.25", "--range", "0:1"},
      "coverage.svg"));
  for (const double mu : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    EXPECT_TRUE(plot.inkNear(mu, 0.9, kPalette[0])) << mu;
    EXPECT_FALSE(plot.inkNear(mu, 0.95, kPalette[0])) << mu;
  }
}

}  // namespace
}  // namespace fctable
