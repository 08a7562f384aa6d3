// Writing a result table as text, CSV or JSON.
#include "report_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "decimal_text.h"
#include "number_list.h"
#include "text_table.h"

namespace fctable {
namespace {

// Counts joined by single spaces, e.g. {5, 6} becomes "5 6". An empty list gives an empty string.
std::string countsText(const std::vector<int>& counts) {
  std::string text;
  for (const int n : counts) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text;
}

}  // namespace

// A heading left empty takes the key, so text and pivoted text always have a heading to show.
ReportTable::ReportTable(std::vector<Column> columns) : columns_(std::move(columns)) {
  for (Column& column : columns_) {
    if (column.heading.empty()) column.heading = column.key;
  }
}

// A row needs one cell per column. Each cell's alternative must also match its column's kind:
// written and json read cells with std::get, which throws std::bad_variant_access on a mismatch.
void ReportTable::addRow(std::vector<Cell> cells) {
  if (cells.size() != columns_.size()) throw std::logic_error("a row of the wrong width");
  rows_.push_back(std::move(cells));
}

// Linear search for the first column with this key. An unknown key throws logic_error, which pivot
// relies on for its three keys.
std::size_t ReportTable::indexOf(const std::string& key) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].key == key) return i;
  }
  throw std::logic_error("no column " + key);
}

// Pairs cells give an empty string here: text leaves Pairs columns out, and csv writes them
// itself. Level cells are written as percentText in text and as the shortest decimal in CSV. A NaN
// Fixed cell becomes "none" in text and empty in CSV.
std::string ReportTable::written(std::size_t column, const Cell& cell, int digits,
                                 Format format) const {
  switch (columns_[column].kind) {
    case ColumnKind::Given:
      return shortestDecimal(std::get<double>(cell));
    case ColumnKind::Level:
      return format == Format::Text ? percentText(std::get<double>(cell))
                                    : shortestDecimal(std::get<double>(cell));
    case ColumnKind::Fixed:
      if (std::isnan(std::get<double>(cell))) return format == Format::Text ? "none" : "";
      return fixedDecimals(std::get<double>(cell), digits);
    case ColumnKind::Whole:
      return std::to_string(std::get<int>(cell));
    case ColumnKind::Counts:
      return countsText(std::get<std::vector<int>>(cell));
    case ColumnKind::Pairs:
      break;
  }
  return {};
}

std::string ReportTable::textOf(std::size_t column, const Cell& cell, int digits) const {
  return written(column, cell, digits, Format::Text);
}

std::string ReportTable::csvOf(std::size_t column, const Cell& cell, int digits) const {
  return written(column, cell, digits, Format::Csv);
}

// Pairs columns are skipped both in the heading row and in every row, so each row has as many
// cells as there are headings.
std::string ReportTable::text(int digits) const {
  TextTable table;
  std::vector<std::string> headings;
  for (const Column& column : columns_) {
    if (column.kind != ColumnKind::Pairs) headings.push_back(column.heading);
  }
  table.addRow(std::move(headings));
  for (const std::vector<Cell>& row : rows_) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i].kind != ColumnKind::Pairs) cells.push_back(textOf(i, row[i], digits));
    }
    table.addRow(std::move(cells));
  }
  return table.text();
}

// pairs ends as the index of the last Pairs column, or columns_.size() when there is none; that
// value is what every later test compares against.
std::string ReportTable::csv(int digits) const {
  std::size_t pairs = columns_.size();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].kind == ColumnKind::Pairs) pairs = i;
  }
  // A line is every column but the Pairs column, comma-joined, with pairText appended last. So the
  // pair fields always end the line, wherever the Pairs column stands. For example, columns b, mu
  // (Pairs, parts n, from, to) and cl give the header "b,cl,n,from,to".
  auto line = [&](auto cellText, const std::string& pairText) {
    std::string text;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i != pairs) text += (text.empty() ? "" : ",") + cellText(i);
    }
    return text + (pairs < columns_.size() ? (text.empty() ? "" : ",") + pairText : "") + "\n";
  };
  std::string header;
  if (pairs < columns_.size()) {
    for (const std::string& part : columns_[pairs].parts) {
      header += (header.empty() ? "" : ",") + part;
    }
  }
  std::string text = line([&](std::size_t i) { return columns_[i].key; }, header);
  for (const std::vector<Cell>& row : rows_) {
    auto cell = [&](std::size_t i) { return csvOf(i, row[i], digits); };
    if (pairs == columns_.size()) {
      text += line(cell, "");
      continue;
    }
    const auto& list = std::get<std::vector<MuPair>>(row[pairs]);
    // An empty list still gives one line, with ",," leaving the three pair fields empty. Otherwise
    // the row's other cells repeat on a line per pair, numbered from 1. With digits 2, {(0, 1.5),
    // (3, 4)} gives "...,1,0.00,1.50" and "...,2,3.00,4.00".
    if (list.empty()) text += line(cell, ",,");
    for (std::size_t k = 0; k < list.size(); ++k) {
      text += line(cell, std::to_string(k + 1) + "," + fixedDecimals(list[k].from, digits) + "," +
                             fixedDecimals(list[k].to, digits));
    }
  }
  return text;
}

// JSON ignores the column kinds and digits: numbers go in at full precision, empty Counts lists
// are left out, and a pair list becomes an array of [from, to] arrays.
Json ReportTable::json() const {
  Json rows = Json::array();
  for (const std::vector<Cell>& row : rows_) {
    Json object = Json::object();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Cell& cell = row[i];
      if (const double* number = std::get_if<double>(&cell)) {
        object[columns_[i].key] = *number;
      } else if (const int* whole = std::get_if<int>(&cell)) {
        object[columns_[i].key] = *whole;
      } else if (const auto* counts = std::get_if<std::vector<int>>(&cell)) {
        if (!counts->empty()) object[columns_[i].key] = *counts;
      } else {
        Json pairs = Json::array();
        for (const MuPair& pair : std::get<std::vector<MuPair>>(cell)) {
          pairs.push_back({pair.from, pair.to});
        }
        object[columns_[i].key] = std::move(pairs);
      }
    }
    rows.push_back(std::move(object));
  }
  return rows;
}

// Grid row 0 is the header: the row key's heading (text) or key (CSV), then each new column value.
// Every other grid row starts with its row value. Values are matched by their written strings, so
// two numbers that write alike share a row or column. A repeated (row, column) pair keeps the last
// value. Rows (b 0, cl 0.9), (0, 0.95), (1, 0.9) give rows {b, 90%, 95%}, {0, v, v} and {1, v} in
// text.
std::vector<std::vector<std::string>> ReportTable::pivot(const std::string& rowKey,
                                                         const std::string& columnKey,
                                                         const std::string& valueKey, int digits,
                                                         Format format) const {
  const std::size_t r = indexOf(rowKey);
  const std::size_t c = indexOf(columnKey);
  const std::size_t v = indexOf(valueKey);
  // The row and column values, numbered in the order they first appear.
  std::unordered_map<std::string, std::size_t> rowIndex;
  std::unordered_map<std::string, std::size_t> columnIndex;
  std::vector<std::vector<std::string>> grid{{format == Format::Text ? columns_[r].heading
                                                                     : columns_[r].key}};
  for (const std::vector<Cell>& row : rows_) {
    const std::string rowValue = written(r, row[r], digits, format);
    const std::string columnValue = written(c, row[c], digits, format);
    // emplace leaves an existing entry as it is, so size() + 1 numbers only new values, from 1,
    // because position 0 in every grid line holds the label.
    const auto [across, newColumn] = columnIndex.emplace(columnValue, columnIndex.size() + 1);
    if (newColumn) grid[0].push_back(columnValue);
    const auto [down, newRow] = rowIndex.emplace(rowValue, rowIndex.size() + 1);
    if (newRow) grid.push_back({rowValue});
    // Rows are pushed onto the grid in the order rowIndex numbers them, so down->second is the
    // row's position in the grid, after the header at 0.
    std::vector<std::string>& line = grid[down->second];
    // A line is padded only up to the cell being written. Rows missing later column values stay
    // shorter than the header, and unfilled cells in between are empty strings.
    if (line.size() <= across->second) line.resize(across->second + 1);
    line[across->second] = written(v, row[v], digits, format);
  }
  return grid;
}

std::string ReportTable::pivotText(const std::string& rowKey, const std::string& columnKey,
                                   const std::string& valueKey, int digits) const {
  TextTable table;
  for (std::vector<std::string>& row : pivot(rowKey, columnKey, valueKey, digits, Format::Text)) {
    table.addRow(std::move(row));
  }
  return table.text();
}

std::string ReportTable::pivotCsv(const std::string& rowKey, const std::string& columnKey,
                                  const std::string& valueKey, int digits) const {
  std::string text;
  for (const std::vector<std::string>& row :
       pivot(rowKey, columnKey, valueKey, digits, Format::Csv)) {
    // Cells are joined by commas as they are, with no quoting.
    for (std::size_t j = 0; j < row.size(); ++j) text += (j == 0 ? "" : ",") + row[j];
    text += "\n";
  }
  return text;
}

}  // namespace fctable
