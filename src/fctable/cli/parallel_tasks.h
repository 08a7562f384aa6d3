// Runs independent tasks on a few standard threads while the calling thread
// reports progress.
#pragma once

#include <cstddef>
#include <functional>

namespace fctable {

// Called on the calling thread about ten times a second while tasks run, and
// once when all are done, with the number of finished tasks and the parts
// done of those running (what they report with reportUnitProgress).
using ProgressObserver = std::function<void(double done, std::size_t total)>;

// Runs task(i) for i = 0 .. count-1 on up to `threads` worker threads (at
// least one), taking the tasks in index order. The first exception a task
// throws is rethrown here after every worker has stopped.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
              const ProgressObserver& observer);

}  // namespace fctable
