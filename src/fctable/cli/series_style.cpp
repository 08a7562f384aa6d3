#include "series_style.h"

namespace fctable {

SeriesStyle seriesStyle(std::size_t k) {
  // Colour k mod 7 and line style k mod 4 repeat together only after 28
  // series; colour and end mark (k div 7) likewise.
  return {kPalette[k % kPaletteSize], static_cast<Dash>(k % kDashes),
          kEndMarks[(k / kPaletteSize) % std::size(kEndMarks)]};
}

}  // namespace fctable
