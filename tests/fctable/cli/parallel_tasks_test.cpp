// The worker pool: every task once, failures passed on, progress reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "parallel_tasks.h"

namespace fctable {
namespace {

TEST(ParallelTasks, RunsEveryTaskOnce) {
  for (const unsigned threads : {1U, 2U, 7U}) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100}}) {
      std::vector<std::atomic<int>> runs(count);
      std::size_t lastDone = 0;
      std::size_t lastTotal = 0;
      runTasks(count, threads, [&](std::size_t i) { ++runs[i]; },
               [&](std::size_t done, std::size_t total) {
                 lastDone = done;
                 lastTotal = total;
               });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << i;
      // The last report is the end.
      EXPECT_EQ(lastDone, count);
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

}  // namespace
}  // namespace fctable
