// The signal's rows kept for reuse across backgrounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace fctable {

// Rows of the signal's counts P(k | e s) averaged over the efficiency, kept
// by s. They do not depend on the background, and the walks of convention
// A's window all sample the same s (they step as its first background
// does), so each such row is computed once for the whole window. A row of
// more counts serves a request for fewer: its first counts are the same
// averages, computed to the same tolerance. The rows used least recently
// make room for new ones. Not for use by two threads at once.
class SignalRows {
 public:
  explicit SignalRows(std::size_t capacity = 64) : capacity_(capacity) {}

  // A row of at least `count` counts at s: one kept, or compute(s, count),
  // then kept.
  const std::vector<double>& row(double s, int count,
                                 const std::function<std::vector<double>(double, int)>& compute);

  // How many rows were computed and how many requests a kept row served.
  std::size_t computed() const { return computed_; }
  std::size_t served() const { return served_; }

 private:
  struct Entry {
    double s;
    std::vector<double> row;
    std::uint64_t lastUse;
  };
  std::size_t capacity_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  std::size_t computed_ = 0;
  std::size_t served_ = 0;
};

}  // namespace fctable
