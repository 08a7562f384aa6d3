#include "parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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

  const std::size_t workerCount = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
  auto work = [&] {
    try {
      for (std::size_t i = next++; i < count && !failed; i = next++) {
        task(i);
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
    if (workers.empty()) throw;
  }
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100),
                              [&] { return stopped == workers.size(); })) {
      if (observer) {
        lock.unlock();
        observer(done.load(), count);
        lock.lock();
      }
    }
  }
  for (auto& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  if (observer) observer(done.load(), count);
}

}  // namespace fctable
