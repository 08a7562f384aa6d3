// The signal's rows kept for reuse: what is served, what is computed again.
#include <gtest/gtest.h>

#include <vector>

#include "signal_rows.h"

namespace fctable {
namespace {

// A row that records its s and its length, and counts how often it is made.
struct Maker {
  int calls = 0;
  std::vector<double> operator()(double s, int count) {
    ++calls;
    return std::vector<double>(static_cast<std::size_t>(count), s);
  }
};

TEST(SignalRows, ServeARowOfAtLeastTheCountsAskedAndComputeTheRest) {
  SignalRows rows(4);
  Maker make;
  auto compute = [&](double s, int count) { return make(s, count); };
  const struct {
    double s;
    int count;
    int callsAfter;   // rows computed so far
    std::size_t size;  // the size of the row served
  } steps[] = {
      {1.5, 10, 1, 10},  // new
      {1.5, 10, 1, 10},  // kept
      {1.5, 6, 1, 10},   // fewer counts: the longer row serves
      {1.5, 12, 2, 12},  // more counts: computed, and it replaces the shorter
      {1.5, 11, 2, 12},
      {2.5, 11, 3, 11},  // another s
      {1.5 + 1e-15, 4, 4, 4},  // s is matched exactly
  };
  for (const auto& step : steps) {
    const std::vector<double>& row = rows.row(step.s, step.count, compute);
    ASSERT_EQ(row.size(), step.size) << "s " << step.s << " count " << step.count;
    EXPECT_EQ(row.front(), step.s);
    EXPECT_EQ(make.calls, step.callsAfter) << "s " << step.s << " count " << step.count;
  }
  EXPECT_EQ(rows.computed(), 4U);
  EXPECT_EQ(rows.served(), 3U);
}

TEST(SignalRows, MakeRoomByDroppingTheRowUsedLeastRecently) {
  SignalRows rows(2);
  Maker make;
  auto compute = [&](double s, int count) { return make(s, count); };
  rows.row(1.0, 3, compute);
  rows.row(2.0, 3, compute);
  rows.row(1.0, 3, compute);  // 1 is now the more recent
  rows.row(3.0, 3, compute);  // drops 2
  EXPECT_EQ(make.calls, 3);
  rows.row(1.0, 3, compute);
  rows.row(3.0, 3, compute);
  EXPECT_EQ(make.calls, 3);
  rows.row(2.0, 3, compute);  // computed again
  EXPECT_EQ(make.calls, 4);
}

}  // namespace
}  // namespace fctable
