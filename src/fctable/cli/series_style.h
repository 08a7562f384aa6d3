// How the series of one plot are told apart: each has its own colour, from
// the palette of Okabe and Ito (distinct to the common colour-vision
// deficiencies and in print), and its own line style or, for bars, its own
// mark at the ends.
#pragma once

#include <cstddef>
#include <iterator>

namespace fctable {

// Blue, vermillion, bluish green, reddish purple, orange, sky blue, black.
inline constexpr const char* kPalette[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                           "#E69F00", "#56B4E9", "#000000"};
inline constexpr std::size_t kPaletteSize = std::size(kPalette);
// What a plot shows for comparison (a table's interpolation, the level).
inline constexpr const char* kReferenceColor = "#555555";

enum class Dash { Solid, Dashed, Dotted, DashDot };
inline constexpr std::size_t kDashes = 4;

// A mark drawn at a point, a fixed number of pixels across.
enum class Marker { Dot, Ring, Tick, Square, Diamond };
// The marks that end a series' bars: a tick across, then the others.
inline constexpr Marker kEndMarks[] = {Marker::Tick, Marker::Ring, Marker::Square, Marker::Diamond};

// The series a plot can tell apart: no two of them share their colour and
// line style, nor their colour and end mark.
inline constexpr std::size_t kDistinctSeries = kPaletteSize * kDashes;

struct SeriesStyle {
  const char* color;
  Dash dash;
  Marker endMark;
};

// Series k: colour and line style both change from one series to the next
// (a plot printed in grey still tells neighbours apart); bars keep the tick
// at their ends until the colours come round again.
SeriesStyle seriesStyle(std::size_t k);

}  // namespace fctable
