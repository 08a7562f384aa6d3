// Aligned columns for the text a person reads.
#pragma once

#include <string>
#include <vector>

namespace fctable {

// Rows of cells, each column as wide as its widest cell, columns two spaces
// apart and every cell right-aligned, as numbers are; no line ends in a
// space.
class TextTable {
 public:
  void addRow(std::vector<std::string> cells);
  std::string text() const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace fctable
