// A progress indication on standard error, for work that takes a while.
#pragma once

#include <chrono>

#include "parallel_tasks.h"

namespace fctable {

// Shows "fc-table: NN% done" on standard error, rewritten in place, once the
// work has run for more than `delay` and only when standard error is a
// terminal; the line is erased when the work is done. Nothing otherwise.
ProgressObserver terminalProgress(std::chrono::milliseconds delay = std::chrono::seconds(1));

}  // namespace fctable
