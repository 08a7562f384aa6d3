// A table file that the program reads in full: eight header lines, then
// twenty rows of a background and four limits, backgrounds increasing.

#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace e2e {

inline constexpr std::string_view kValidTable =
    "Average upper limits, Poisson signal with known background\n"
    "Test table: smooth values, not a published construction\n"
    "\n"
    "Rows: background, then the limit at each confidence level\n"
    "\n"
    "\n"
    "      b  68.27%  90.00%  95.00%  99.00%\n"
    "----------------------------------------\n"
    "0.0 1.30 2.45 3.10 4.75\n"
    "0.5 1.50 2.85 3.60 5.30\n"
    "1.0 1.80 3.30 4.05 5.80\n"
    "1.5 2.05 3.60 4.45 6.25\n"
    "2.0 2.30 3.95 4.75 6.70\n"
    "2.5 2.45 4.20 5.10 7.10\n"
    "3.0 2.60 4.40 5.35 7.50\n"
    "3.5 2.80 4.65 5.60 7.85\n"
    "4.0 2.90 4.85 5.85 8.20\n"
    "5.0 3.20 5.20 6.30 8.75\n"
    "6.0 3.45 5.55 6.75 9.35\n"
    "7.0 3.65 5.90 7.15 9.80\n"
    "8.0 3.85 6.20 7.50 10.25\n"
    "9.0 4.05 6.50 7.80 10.70\n"
    "10.0 4.20 6.75 8.15 11.10\n"
    "11.0 4.40 7.00 8.45 11.45\n"
    "12.0 4.55 7.30 8.70 11.85\n"
    "13.0 4.70 7.50 9.00 12.20\n"
    "14.0 4.85 7.75 9.25 12.55\n"
    "15.0 5.05 8.00 9.55 12.90\n";

#ifdef FCSENS_SOURCE_DIR
// The bytes of a file of the source tree, for tests whose target is compiled
// with the source directory.
inline std::string sourceFile(const std::string& relativePath) {
  const std::string path = FCSENS_SOURCE_DIR "/" + relativePath;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The table shipped with the program.
inline std::string shippedTable() { return sourceFile("data/fc_tab12.dat"); }

// A small table of tests/e2e/tables/ that makes a condition arise.
inline std::string fixtureTable(const std::string& name) { return sourceFile("tests/e2e/tables/" + name); }
#endif

}  // namespace e2e
