// Parsing of the numbers and number lists given on the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fctable {

// A range never yields more values than this.
inline constexpr std::size_t kMaxRangeValues = 1'000'000;

// A finite decimal number occupying the whole text; nothing otherwise.
std::optional<double> parseNumber(std::string_view text);

// A list of comma-separated items, each a number or a range FIRST:LAST:STEP
// or FIRST:LAST (step 1): FIRST, FIRST+STEP, ... up to LAST. Each value of a
// range is the double nearest to the decimal FIRST + i STEP computed on the
// digits as typed, so 0:1:0.1 gives 0.3 and not 0.1 + 0.1 + 0.1; LAST is
// included when it is on that grid. Values of more than 18 significant
// digits are stepped in doubles instead, LAST included when it falls on the
// grid to within a millionth of a step.
// Throws std::invalid_argument with a message naming the offending item.
std::vector<double> parseNumberList(std::string_view text);

// A list of confidence levels: as parseNumberList, and an item ending in
// '%' (a range with '%' on any of its parts) or a value above 1 is a
// percentage. A percentage is the double nearest the decimal it names:
// 68.27 and 68.27% give exactly the level 0.6827 gives.
std::vector<double> parseLevelList(std::string_view text);

// The position of the first value equal to one before it; nothing when each
// value is there once. Takes n log n time.
std::optional<std::size_t> firstRepeat(std::span<const double> values);

// The value divided by 100 as a decimal: the double nearest to the
// shortest decimal of `percent` with its point moved two places.
double fromPercent(double percent);

// The level as a percentage, shortest: 0.6827 gives "68.27%".
std::string percentText(double level);

// A power of ten as its exponent form: 1e-11 gives "1e-11".
std::string accuracyText(double accuracy);

}  // namespace fctable
