// The construction's units of work run on fc-table's worker threads.
#pragma once

#include "parallel_tasks.h"
#include "fcsens/work_passes.h"

namespace fctable {

// Runs each pass of a computation on up to `threads` threads, reporting the
// progress of the whole computation, in hundredths, to the observer.
PassRunner onWorkerThreads(unsigned threads, const ProgressObserver& observer = {});

}  // namespace fctable
