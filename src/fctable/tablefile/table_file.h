// A table file given by the user, read with a bound: no file, device or pipe
// keeps fc-table reading forever.
#pragma once

#include <cstddef>
#include <string>

#include "calculator_table.h"

namespace fctable {

// How much of a table file fc-table reads: far more than the 8 header lines
// and 20 rows the calculator reads of it take in any sensible file.
inline constexpr std::size_t kTableFileLimit = std::size_t{1} << 20;

// The table in the file at path, read as the calculator reads it, from at
// most its first kTableFileLimit bytes. Throws std::runtime_error when the
// file cannot be read ("cannot read PATH: reason"), CalculatorTableError
// when the calculator would end its run on it or when its rows are not
// within the bytes read.
CalculatorTable readCalculatorTableFile(const std::string& path);

}  // namespace fctable
