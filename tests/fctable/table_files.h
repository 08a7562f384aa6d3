// The table files the published-value tests compare: the one fc-table wrote
// with no options (by the test that sets up their fixture) and the one
// shipped with the calculator.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace fctable::testing {

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string generatedTable() { return fileBytes(FCTABLE_DEFAULT_TABLE); }
inline std::string shippedTable() { return fileBytes(FCTABLE_DATA_DIR "/fc_tab12.dat"); }

}  // namespace fctable::testing
