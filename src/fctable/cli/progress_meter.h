// A progress indication on standard error, for work that takes a while.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "parallel_tasks.h"

namespace fctable {

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

// Shows "fc-table: NN% done" on standard error, rewritten in place, once the
// work has run for more than `delay` and only when standard error is a
// terminal; from 2% of the work on it adds the time left, estimated from
// the time so far. The line is erased when the work is done, ends in an
// error, or is interrupted. Nothing otherwise.
ProgressObserver terminalProgress(std::chrono::milliseconds delay = std::chrono::seconds(1),
                                  ProgressClock clock = std::chrono::steady_clock::now);

// "about 5 s left", "about 2 min 5 s left", "about 1 h 20 min left".
std::string timeLeftText(std::chrono::seconds left);

// Work estimated to take longer than this is announced before it starts.
inline constexpr std::chrono::seconds kAnnouncedWork{60};

// "fc-table: this will take about 3 min\n" ("about 1 h 20 min" from an
// hour on) when the estimate is over kAnnouncedWork and standard error is a
// terminal; empty otherwise, so that scripts and pipes see no change.
std::string longWorkNotice(double estimatedSeconds, bool errorsOnTerminal);

// The notice for this estimate, written on standard error if it is a
// terminal.
void announceLongWork(double estimatedSeconds);

}  // namespace fctable
