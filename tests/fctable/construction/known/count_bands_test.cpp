// Runs of bands taken whole: a run is said to reject (or accept) n only
// where each of its bands would, at every mean the run holds.
#include "count_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace fctable {
namespace {

// Every run of 2 to 64 bands next to n, on either side, at small and large
// backgrounds (sums term by term and from the tails): where the run's
// verdict is given, every band of it decides alike at its two ends and at
// eight inner means.
TEST(CountBands, RunVerdictsHoldForEveryBand) {
  const CountTables counts(CountTables::kLargestCapacity);
  int rejected = 0;
  int accepted = 0;
  struct Case {
    double b;
    int n;
    double cl;
  };
  // At b = 3 the largest set of a run can hold less than cl at the run's
  // ends and more at its peak between them (n = 0: 95%, 99%).
  for (const Case& c : {Case{3.0, 0, 0.95}, Case{3.0, 0, 0.99}, Case{3.5, 0, 0.9},
                        Case{12.0, 16, 0.6827}, Case{40.0, 31, 0.99},
                        Case{2500.5, 2500, 0.9}, Case{9000.0, 9200, 0.95}, Case{1e5, 99500, 0.9}}) {
    const CountBands bands(counts, c.b, c.cl, c.n);
    const int spread = static_cast<int>(6.0 * std::sqrt(c.b + 1.0)) + 8;
    for (int length = 2; length <= 64; length *= 2) {
      for (int k1 = std::max(1, c.n - spread); k1 <= c.n + spread; k1 += std::max(1, spread / 8)) {
        const int k2 = k1 + length - 1;
        if (!bands.oneSide(k1, k2)) continue;
        const double from = std::max(c.b, bands.edge(k1 - 1));
        const double to = bands.edge(k2);
        if (!(to > from)) continue;
        const bool rejects = bands.rejectsRun(k1, k2, from, to);
        const bool accepts = bands.acceptsRun(k1, k2, from, to);
        ASSERT_FALSE(rejects && accepts);
        if (!rejects && !accepts) continue;
        (rejects ? rejected : accepted)++;
        for (int k = k1; k <= k2; ++k) {
          const double low = std::max(from, bands.edge(k - 1));
          const double high = bands.edge(k);
          for (int i = 0; i <= 9 && high > low; ++i) {
            const double mean = i == 9 ? high : low + (high - low) * (i + 0.5) / 9.0;
            EXPECT_EQ(bands.accepts(k, mean), accepts)
                << "b = " << c.b << ", n = " << c.n << ", run " << k1 << ".." << k2 << ", band "
                << k << " at " << mean;
          }
        }
      }
    }
  }
  EXPECT_GT(rejected, 50);
  EXPECT_GT(accepted, 20);
}

}  // namespace
}  // namespace fctable
