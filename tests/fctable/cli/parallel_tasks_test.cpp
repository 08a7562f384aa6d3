// The worker pool: every task once, failures passed on, progress reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "fcsens/work_passes.h"
#include "parallel_tasks.h"

namespace fctable {
namespace {

TEST(ParallelTasks, RunsEveryTaskOnce) {
  for (const unsigned threads : {1U, 2U, 7U}) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100}}) {
      std::vector<std::atomic<int>> runs(count);
      double lastDone = 0.0;
      std::size_t lastTotal = 0;
      runTasks(count, threads, [&](std::size_t i) { ++runs[i]; },
               [&](double done, std::size_t total) {
                 lastDone = done;
                 lastTotal = total;
               });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << i;
      // The last report is the end.
      EXPECT_EQ(lastDone, static_cast<double>(count));
      EXPECT_EQ(lastTotal, count);
    }
  }
}

TEST(ParallelTasks, PassesTheFirstFailureOn) {
  std::atomic<int> started{0};
  EXPECT_THROW(runTasks(1000, 2,
                        [&](std::size_t i) {
                          ++started;
                          if (i == 3) throw std::length_error("task 3");
                          // Slow enough that the failure stops the pool
                          // before another worker runs out of tasks.
                          if (i > 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        },
                        {}),
               std::length_error);
  // The workers stop taking tasks after a failure.
  EXPECT_LT(started.load(), 1000);
}

// A task that says how far it has come moves the indication within it: one
// long task of two reporting half of its work is seen as 1.5 of 2 done.
TEST(ParallelTasks, ReportsTheProgressWithinARunningTask) {
  std::atomic<bool> seen{false};
  std::vector<double> reports;
  runTasks(2, 1,
           [&](std::size_t i) {
             if (i == 0) return;
             reportUnitProgress(0.5);
             // Until the observer has seen it (it looks ten times a second).
             for (int wait = 0; wait < 1000 && !seen; ++wait) {
               std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
           },
           [&](double done, std::size_t total) {
             reports.push_back(done);
             if (done > 1.0 && done < static_cast<double>(total)) seen = true;
           });
  ASSERT_TRUE(seen);
  EXPECT_NE(std::find(reports.begin(), reports.end(), 1.5), reports.end());
  EXPECT_EQ(reports.back(), 2.0);
}

// Within a unit, parts report shares of it, nested; without a listener a
// report goes nowhere.
TEST(UnitProgress, SharesNestWithinAListener) {
  reportUnitProgress(0.3);
  std::vector<double> heard;
  {
    const UnitProgressListener listener([&heard](double fraction) { heard.push_back(fraction); });
    reportUnitProgress(0.25);
    {
      const UnitProgressShare first(0.0, 0.5);
      reportUnitProgress(0.5);
      {
        const UnitProgressShare inner(0.5, 1.0);
        reportUnitProgress(0.0);
        reportUnitProgress(2.0);  // past the end: the end
      }
    }
    reportUnitProgress(1.0);
  }
  reportUnitProgress(0.7);
  EXPECT_EQ(heard, (std::vector<double>{0.25, 0.25, 0.25, 0.5, 1.0}));
}

}  // namespace
}  // namespace fctable
