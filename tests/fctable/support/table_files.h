// The table files the tests read: the one fc-table wrote with no options (by
// the test that sets up the published-value fixture), the one shipped with
// the calculator, forms of it that the calculator reads alike, the
// calculator's own test tables, and a scratch directory to put tables in.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fctable::testing {

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string generatedTable() { return fileBytes(FCTABLE_DEFAULT_TABLE); }
inline std::string shippedTable() { return fileBytes(FCTABLE_DATA_DIR "/fc_tab12.dat"); }

#ifdef FCSENS_SOURCE_DIR
// The path of a small table of tests/e2e/tables/ on which the calculator
// ends its run.
inline std::string fixtureTablePath(const std::string& name) {
  return FCSENS_SOURCE_DIR "/tests/e2e/tables/" + name;
}
#endif

// The table with every row (each line after the 8 header lines, less its
// LF) replaced by edit(row).
inline std::string withRowsEdited(const std::string& table,
                                  const std::function<std::string(const std::string&)>& edit) {
  std::string edited;
  int line = 0;
  for (std::size_t start = 0; start < table.size(); ++line) {
    const std::size_t end = table.find('\n', start);
    const std::size_t stop = end == std::string::npos ? table.size() : end;
    const std::string text = table.substr(start, stop - start);
    edited += line < 8 ? text : edit(text);
    if (end != std::string::npos) edited += '\n';
    start = stop + 1;
  }
  return edited;
}

// The shipped table with commas instead of the blanks between the values of
// each row: list-directed input takes a comma as a separator.
inline std::string shippedTableWithCommas() {
  return withRowsEdited(shippedTable(), [](const std::string& row) {
    std::string commas = row;
    for (char& c : commas) {
      if (c == ' ') c = ',';
    }
    return commas;
  });
}

// The shipped table with a sixth value on each row: the read of a row takes
// five values and skips the rest of its record.
inline std::string shippedTableWithSixthValue() {
  return withRowsEdited(shippedTable(), [](const std::string& row) { return row + " 99.99"; });
}

// A directory of the test's own under the test temporary directory, removed
// with everything in it at the end.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name)
      : path_(::testing::TempDir() + name + "-" + std::to_string(::getpid())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file of these bytes in the directory; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::string path_;
};

}  // namespace fctable::testing
