// What an interrupted fc-table leaves behind: nothing. On SIGINT, SIGTERM
// or SIGHUP a progress line still shown is erased and the temporary output
// files are removed, then the process ends by the same signal.
#pragma once

#include <string>

namespace fctable {

// Installs the handlers (a signal ignored when fc-table started stays
// ignored) and ignores SIGXFSZ, so that a write beyond the file size limit
// fails with EFBIG and is reported like a full disk.
void installInterruptCleanup();

// A temporary file to remove should the process be interrupted; up to
// kCleanupSlots at a time. Returns the slot to release, or -1 when none is
// free (the file is then left to the destructor of its owner alone).
inline constexpr int kCleanupSlots = 4;
int removeOnInterrupt(const std::string& path);
void releaseOnInterrupt(int slot);

// Whether a progress line is shown on standard error now.
void setProgressLineShown(bool shown);

}  // namespace fctable
