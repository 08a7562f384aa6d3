// The construction's units of work: independent of the order and the threads
// they run on, and reported to the progress meter as one computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "fcsens/fcsens.h"
#include "worker_threads.h"

namespace fctable {
namespace {

// Every unit of a pass, last first.
void runBackwards(const WorkPass& pass, const UnitOfWork& unit) {
  for (std::size_t i = pass.units; i-- > 0;) unit(i);
}

// Convention A with a coarse step, so that windows share their b' and the
// pass of sums depends on the limits of several of them.
SensitivityRequest sharedWindows() {
  SensitivityRequest request{{0.0, 1.5, 2.0, 7.0}, {0.6827, 0.9}, Conventions{}};
  request.conventions.backgroundStep = 0.25;
  return request;
}

TEST(WorkPasses, ResultsDoNotDependOnOrderOrThreads) {
  const SensitivityRequest request = sharedWindows();
  const SensitivityGrid inOrder = computeSensitivities(request);
  ASSERT_EQ(inOrder.values.size(), 4U);
  for (const PassRunner& run : {PassRunner(runBackwards), onWorkerThreads(3)}) {
    const SensitivityGrid grid = computeSensitivities(request, run);
    EXPECT_EQ(grid.backgrounds, inOrder.backgrounds);
    EXPECT_EQ(grid.levels, inOrder.levels);
    EXPECT_EQ(grid.values, inOrder.values);  // bit for bit

    const CountInterval interval = computeInterval(0, 3.0, 0.9, Conventions{}, run);
    const CountInterval expected = computeInterval(0, 3.0, 0.9, Conventions{});
    EXPECT_EQ(interval.lower, expected.lower);
    EXPECT_EQ(interval.upper, expected.upper);
  }
}

// The two passes of the sensitivities are one indication from 0 to 100 per
// cent that never goes back, and ends at 100.
TEST(WorkerThreads, ReportProgressOfTheWholeComputation) {
  std::vector<std::pair<double, std::size_t>> reports;
  const ProgressObserver observer = [&reports](double done, std::size_t total) {
    reports.emplace_back(done, total);
  };
  computeSensitivities(sharedWindows(), onWorkerThreads(2, observer));
  ASSERT_GE(reports.size(), 2U);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].second, 100U);
    if (i > 0) {
      EXPECT_GE(reports[i].first, reports[i - 1].first) << "report " << i;
    }
  }
  EXPECT_EQ(reports.back().first, 100.0);
  // The end of the passes over the counts is reported before the sums
  // start.
  const std::pair<double, std::size_t> passesDone{60.0, 100};
  EXPECT_NE(std::find(reports.begin(), reports.end(), passesDone), reports.end());
}

}  // namespace
}  // namespace fctable
