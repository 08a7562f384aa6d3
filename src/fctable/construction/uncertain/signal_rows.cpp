// The signal's rows kept for reuse across backgrounds.
#include "signal_rows.h"

#include <algorithm>

namespace fctable {

const std::vector<double>& SignalRows::row(
    double s, int count, const std::function<std::vector<double>(double, int)>& compute) {
  ++clock_;
  const auto size = static_cast<std::size_t>(count);
  // A shorter row at the same s is replaced; otherwise the least recently
  // used makes room when all are taken.
  auto slot = entries_.end();
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->s != s) continue;
    if (entry->row.size() >= size) {
      entry->lastUse = clock_;
      ++served_;
      return entry->row;
    }
    slot = entry;
  }
  ++computed_;
  std::vector<double> computed = compute(s, count);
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
