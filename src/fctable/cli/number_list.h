// Parsing of the numbers and number lists given on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fctable {

// A finite decimal number occupying the whole text; nothing otherwise.
std::optional<double> parseNumber(std::string_view text);

// A list of comma-separated items, each a number or a range FIRST:LAST:STEP
// (FIRST, FIRST+STEP, ... up to LAST, which is included when it falls on
// the grid to within a millionth of a step). Throws std::invalid_argument
// with a message naming the offending item.
std::vector<double> parseNumberList(std::string_view text);

}  // namespace fctable
