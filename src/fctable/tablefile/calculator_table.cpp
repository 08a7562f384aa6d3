// A table file read by the calculator's own reader.
#include "calculator_table.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "decimal_text.h"
#include "list_reader.h"
#include "record_source.h"

namespace fctable {
namespace {

// A condition of the calculator's reader, and how much of the text it had
// taken when the condition arose.
struct ReadStopped {
  recio::ErrorCondition condition;
  std::size_t taken;
};

[[noreturn]] void stopReading(const recio::RecordSource& source, recio::ErrorCondition condition) {
  throw ReadStopped{condition, source.textTaken().size()};
}

// The line (from 1) of the last byte taken: a value ended by its line's end
// is on that line, and so is the end of a text that ends too soon.
long lineOf(std::string_view text, std::size_t taken) {
  if (taken == 0) return 1;
  return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(taken - 1), '\n');
}

}  // namespace

std::string calculatorRunEnd(recio::ErrorCondition condition) {
  const recio::ConditionInfo info = recio::conditionInfo(condition);
  return std::string(info.message) + " (fcsens ends with run-time error " + (info.math ? "M" : "F") +
         std::to_string(info.number) + ")";
}

CalculatorTable readCalculatorTable(std::string_view text, std::string name) {
  CalculatorTable table{std::move(name), {}};
  const std::string notATable = table.name + " is not a calculator table: ";
  char block[recio::kFileReadSize];
  recio::RecordSource source = recio::RecordSource::forText(text, table.name, block, recio::kFileReadSize);
  source.setFailureHandler(stopReading);
  try {
    sensitivity::readSensitivityTable(source, table.rows);
  } catch (const ReadStopped& stopped) {
    if (text.empty()) throw CalculatorTableError(notATable + "it is empty", stopped.condition);
    throw CalculatorTableError(notATable + "line " + std::to_string(lineOf(text, stopped.taken)) + ": " +
                                   calculatorRunEnd(stopped.condition),
                               stopped.condition);
  }
  if (const std::optional<int> row = sensitivity::takeSquareRoots(table.rows)) {
    const float background = table.rows.background[*row];
    throw CalculatorTableError(notATable + "row " + std::to_string(*row + 1) +
                                   " has the negative background " + printed("%g", static_cast<double>(background)) + ": " +
                                   calculatorRunEnd(recio::ErrorCondition::SqrtDomain),
                               recio::ErrorCondition::SqrtDomain);
  }
  return table;
}

}  // namespace fctable
