// A table file read by the calculator's own reader, as the calculator reads
// it at start-up, and what fc-table says where the calculator would end its
// run instead.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "error_condition.h"
#include "sensitivity_table.h"

namespace fctable {

// A table as the calculator holds it, and the name it is known by.
struct CalculatorTable {
  std::string name;  // the path given, or a description of a computed table
  sensitivity::SensitivityTable rows;
};

// Where the calculator would end its run on a table: what() is one line that
// names the table, what is wrong and where; condition() is the calculator's.
class CalculatorTableError : public std::runtime_error {
 public:
  CalculatorTableError(const std::string& message, recio::ErrorCondition condition)
      : std::runtime_error(message), condition_(condition) {}
  recio::ErrorCondition condition() const { return condition_; }

 private:
  recio::ErrorCondition condition_;
};

// "MESSAGE (fcsens ends with run-time error F6103)": the calculator's words
// for the condition and the report it would end its run with.
std::string calculatorRunEnd(recio::ErrorCondition condition);

// Reads text as the calculator reads its table file (8 header lines, 20 rows
// of five list-directed values, the square roots of the backgrounds), with
// the calculator's reader. Throws CalculatorTableError where the calculator
// would end its run: a condition of the reader (with the line it arose on) or
// a negative background (with its row).
CalculatorTable readCalculatorTable(std::string_view text, std::string name);

}  // namespace fctable
