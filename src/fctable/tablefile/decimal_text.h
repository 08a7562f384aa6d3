// Numbers as fc-table writes them in every format.
#pragma once

#include <cstdio>
#include <string>

namespace fctable {

// The shortest decimal that reads back as the same double.
std::string shortestDecimal(double value);

// The value rounded to `digits` decimals, as printf's "%.*f".
std::string fixedDecimals(double value, int digits);

// printf's text of the values, whatever its length (a large value in "%f"
// has hundreds of digits).
template <typename... Values>
std::string printed(const char* format, Values... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

}  // namespace fctable
