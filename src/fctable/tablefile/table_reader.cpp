// A table file read as the calculator reads it.
#include "table_reader.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fctable {

CalculatorTable readCalculatorTable(std::string_view text) {
  std::size_t at = 0;
  for (int i = 0; i < kCalculatorHeaderLines; ++i) {
    at = text.find('\n', at);
    if (at == std::string_view::npos) throw std::invalid_argument("table has no 8 header lines");
    ++at;
  }
  // strtof rounds the decimal to the nearest float, as the calculator's read does.
  const std::string rows(text.substr(at));
  const char* cursor = rows.c_str();
  CalculatorTable table;
  auto next = [&cursor]() {
    char* end = nullptr;
    const float value = std::strtof(cursor, &end);
    if (end == cursor) throw std::invalid_argument("table row is not five numbers");
    cursor = end;
    return value;
  };
  for (std::size_t i = 0; i < kCalculatorRows; ++i) {
    table.background[i] = next();
    for (auto& column : table.columns) column[i] = next();
    table.sqrtBackground[i] = static_cast<float>(std::sqrt(static_cast<double>(table.background[i])));
  }
  return table;
}

}  // namespace fctable
