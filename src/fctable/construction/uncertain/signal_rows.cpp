// The signal's rows kept for reuse across backgrounds.
#include "signal_rows.h"

#include <algorithm>

namespace fctable {

const std::vector<double>& SignalRows::row(
    double s, int count, const std::function<std::vector<double>(double, int)>& compute) {
  ++clock_;
  const auto size = static_cast<std::size_t>(count);
  for (Entry& entry : entries_) {
    if (entry.s == s && entry.row.size() >= size) {
      entry.lastUse = clock_;
      ++served_;
      return entry.row;
    }
  }
  ++computed_;
  std::vector<double> computed = compute(s, count);
  // A shorter row at the same s is replaced; otherwise the least recently
  // used makes room when all are taken.
  auto slot = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.s == s; });
  if (slot == entries_.end()) {
    if (entries_.size() < capacity_) {
      entries_.push_back({s, {}, 0});
      slot = entries_.end() - 1;
    } else {
      slot = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.lastUse < b.lastUse;
      });
    }
  }
  *slot = {s, std::move(computed), clock_};
  return slot->row;
}

}  // namespace fctable
