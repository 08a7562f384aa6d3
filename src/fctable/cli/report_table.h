// A result as one table: named columns and a row per record, rendered as
// text (aligned columns), CSV or JSON (an array of objects). Each column is
// named once: its key is the CSV header and the JSON field, its heading the
// text's. A table can also be written pivoted, one column's values
// becoming the columns, as the average upper limits are read best.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "json_text.h"

namespace fctable {

// How a column's values are written in text and CSV (JSON writes every
// number at full precision).
enum class ColumnKind {
  Given,   // a value as the user gave it: the shortest decimal of the double
  Level,   // a confidence level: "90%" in text, as given in CSV
  Fixed,   // a computed value with the report's number of decimals; a NaN
           // (a value that does not exist) is "none" in text, empty in CSV
  Whole,   // a count
  Counts,  // a list of counts, "5 6"; left out of JSON where empty
  // A list of (from, to) pairs: a list of two-element lists in JSON; in CSV
  // a line per pair with the pair's number and its ends under `parts` (one
  // line with those fields empty for an empty list); not in the aligned
  // text.
  Pairs,
};

struct Column {
  std::string key;
  std::string heading;  // empty: the key
  ColumnKind kind = ColumnKind::Fixed;
  // Pairs: the CSV names of the pair's number and of its two ends.
  std::vector<std::string> parts = {};
};

struct MuPair {
  double from;
  double to;
};

using Cell = std::variant<double, int, std::vector<int>, std::vector<MuPair>>;

class ReportTable {
 public:
  explicit ReportTable(std::vector<Column> columns);

  void addRow(std::vector<Cell> cells);
  const std::vector<Column>& columns() const { return columns_; }
  const std::vector<std::vector<Cell>>& rows() const { return rows_; }

  // Aligned columns under the headings; `digits` decimals for Fixed.
  std::string text(int digits) const;
  // The header row of keys, then a line per row (a line per pair of its
  // Pairs column, if it has one).
  std::string csv(int digits) const;
  // An object per row.
  Json json() const;

  // The value column laid out with a row per value of `rowKey` and a column
  // per value of `columnKey`, in the order they first appear: text under
  // the row key's heading and the column values as text writes them, CSV
  // the same with the values as CSV writes them.
  std::string pivotText(const std::string& rowKey, const std::string& columnKey,
                        const std::string& valueKey, int digits) const;
  std::string pivotCsv(const std::string& rowKey, const std::string& columnKey,
                       const std::string& valueKey, int digits) const;

  // A cell as text or CSV writes it.
  std::string textOf(std::size_t column, const Cell& cell, int digits) const;
  std::string csvOf(std::size_t column, const Cell& cell, int digits) const;
  std::size_t indexOf(const std::string& key) const;

 private:
  enum class Format { Text, Csv };
  std::string written(std::size_t column, const Cell& cell, int digits, Format format) const;
  std::vector<std::vector<std::string>> pivot(const std::string& rowKey,
                                              const std::string& columnKey,
                                              const std::string& valueKey, int digits,
                                              Format format) const;

  std::vector<Column> columns_;
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace fctable
