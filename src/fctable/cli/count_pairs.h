// The rows n,b of a CSV file given to `interval --pairs`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fctable {

struct CountPair {
  int n;
  double b;
  std::size_t line;  // where the row is, from 1
};

// At most this many rows.
inline constexpr std::size_t kMaxPairs = 1'000'000;

// Rows "n,b": a count and a background, each as --n and --b take one, with
// spaces around them allowed. Blank lines and lines starting with '#' are
// skipped, and so is a header "n,b" as the first row. Throws
// std::runtime_error naming `name` and the line for a row that is not one,
// and for a text without rows.
std::vector<CountPair> parseCountPairs(std::string_view text, const std::string& name);

// The rows of the file at `path`, or of standard input for "-". Throws
// std::runtime_error naming the file when it cannot be read.
std::vector<CountPair> readCountPairs(const std::string& path);

}  // namespace fctable
