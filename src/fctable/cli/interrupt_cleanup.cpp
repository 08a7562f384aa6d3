#include "interrupt_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace fctable {
namespace {

// Read by the handler, which may run on any thread at any moment: a path is
// written before its slot is marked used, and a slot is marked free before
// its path is changed.
char gPaths[kCleanupSlots][PATH_MAX];
std::atomic<bool> gUsed[kCleanupSlots];
std::atomic<bool> gProgressShown{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");

constexpr char kEraseLine[] = "\r\033[K";

// Only async-signal-safe calls: write, unlink, raise. SA_RESETHAND has
// restored the default action, so the raised signal ends the process once
// the handler returns.
void onInterrupt(int signal) {
  const int savedErrno = errno;
  if (gProgressShown.load()) {
    const ssize_t written = ::write(STDERR_FILENO, kEraseLine, sizeof kEraseLine - 1);
    static_cast<void>(written);
  }
  for (int slot = 0; slot < kCleanupSlots; ++slot) {
    if (gUsed[slot].load()) ::unlink(gPaths[slot]);
  }
  ::raise(signal);
  errno = savedErrno;
}

}  // namespace

void installInterruptCleanup() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(signal, &action, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

int removeOnInterrupt(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < kCleanupSlots; ++slot) {
    if (gUsed[slot].load()) continue;
    std::memcpy(gPaths[slot], path.c_str(), path.size() + 1);
    gUsed[slot].store(true);
    return slot;
  }
  return -1;
}

void releaseOnInterrupt(int slot) {
  if (slot >= 0 && slot < kCleanupSlots) gUsed[slot].store(false);
}

void setProgressLineShown(bool shown) { gProgressShown.store(shown); }

}  // namespace fctable
