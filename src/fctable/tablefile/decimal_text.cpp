// Numbers as fc-table writes them in every format.
#include "decimal_text.h"

#include <charconv>

namespace fctable {

std::string shortestDecimal(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string fixedDecimals(double value, int digits) { return printed("%.*f", digits, value); }

}  // namespace fctable
