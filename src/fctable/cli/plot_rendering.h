// A plot's file in the format its name asks for: the SVG as written, or PDF
// or PNG rendered from that same SVG by librsvg onto a cairo surface (the
// renderer of GNOME and of rsvg-convert, in Debian as librsvg2 and cairo),
// so that the three formats show the same picture. The rendering is a
// module of its own (plot_renderer.cpp), loaded only when a PDF or PNG is
// asked for. A build without librsvg and cairo writes SVG only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fctable {

enum class PlotFormat { Svg, Pdf, Png };

// The format a file name ends in: .svg, .pdf or .png, in any case.
std::optional<PlotFormat> plotFormatOf(std::string_view path);

// Whether this build writes the format: PDF and PNG need librsvg and cairo
// when fc-table is built.
bool canWritePlot(PlotFormat format);

// The file's bytes. PDF: vector graphics with the text's fonts embedded,
// the SVG's pixels at 96 to the inch (a page 6.25 inches wide). PNG: RGB,
// twice the SVG's pixels across and down, sharp on a slide or a dense
// screen. Throws std::runtime_error if the rendering fails.
std::string plotFile(const std::string& svg, PlotFormat format);

}  // namespace fctable
