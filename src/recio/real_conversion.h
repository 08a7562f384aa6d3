// The conversion of the text of a list-directed value to a Real.
#pragma once

#include <string_view>

#include "error_condition.h"
#include "floating_point.h"

namespace recio {

// Of a mantissa, only this many significant digits count.
inline constexpr int kSignificantInputDigits = 24;
// The largest Real plus one unit in the last place of a double: anything
// above it in magnitude is out of range, anything up to it rounds to a Real.
inline constexpr double kRealRangeLimit = 3.402823466385289e38;

struct RealConversion {
  bool ok;
  ErrorCondition error;  // when !ok: RealTextOverflow, InvalidRealText or RealOutOfRange
  Real value;
};

// Converts the longest valid number at the start of text to the nearest
// double, then to the nearest Real. The text must be that number alone.
RealConversion convertRealText(std::string_view text);

// The same conversion without the one-pass reading of the common plain
// decimal: every text through the general scan. Gives what convertRealText
// gives, for every text.
RealConversion convertRealTextInFull(std::string_view text);

}  // namespace recio
