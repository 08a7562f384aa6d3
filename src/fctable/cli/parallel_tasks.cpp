/*
 * Runs indexed tasks on worker threads, each of which claims the next index from a shared atomic
 * counter, while the calling thread wakes every 100 ms to report progress. Each worker keeps the
 * fraction done of its running task in its own atomic slot, fed by a UnitProgressListener. The
 * observer adds these fractions to the count of finished tasks. The first exception stops any
 * further claims and is rethrown once every started worker has stopped.
 */
#include "parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "fcsens/work_passes.h"

namespace fctable {

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
              const ProgressObserver& observer) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::condition_variable finished;
  std::exception_ptr failure;
  std::size_t stopped = 0;

  // Between one and count workers, and at least one even for zero tasks; 8 threads and 3 tasks
  // give 3 workers.
  const std::size_t workerCount = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
  // The part done of the task each worker runs, in millionths.
  std::vector<std::atomic<std::uint32_t>> parts(workerCount);
  std::atomic<std::size_t> nextWorker{0};
  auto work = [&] {
    // Each worker takes a distinct slot, in the order the threads start.
    std::atomic<std::uint32_t>& part = parts[nextWorker++];
    const UnitProgressListener listener([&part](double fraction) {
      part = static_cast<std::uint32_t>(fraction * 1e6);
    });
    try {
      // Once a task has failed, the other workers finish their current task and claim no more.
      for (std::size_t i = next++; i < count && !failed; i = next++) {
        part = 0;
        task(i);
        // The slot is cleared before done is incremented, so a finished task is not also counted
        // as a part.
        part = 0;
        ++done;
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
    const std::lock_guard lock(mutex);
    ++stopped;
    finished.notify_one();
  };

  // A thread the system refuses is done without: the tasks are shared by
  // those that started. If none started, the refusal is passed on.
  std::vector<std::thread> workers;
  workers.reserve(workerCount);
  try {
    for (std::size_t i = 0; i < workerCount; ++i) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // If some workers started, the wait below is for workers.size(), not workerCount, so threads
    // that never started are not awaited.
    if (workers.empty()) throw;
  }
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100),
                              [&] { return stopped == workers.size(); })) {
      if (observer) {
        // The mutex is released while the observer runs, so workers can still record that they
        // have stopped.
        lock.unlock();
        double running = 0.0;
        for (const auto& part : parts) running += static_cast<double>(part.load()) * 1e-6;
        // The total is capped at count because the parts are read before done; a task that
        // finishes in between can be counted twice.
        observer(std::min(static_cast<double>(done.load()) + running, static_cast<double>(count)),
                 count);
        lock.lock();
      }
    }
  }
  for (auto& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  // The final report runs only on success and gives the exact number of finished tasks.
  if (observer) observer(static_cast<double>(done.load()), count);
}

}  // namespace fctable
