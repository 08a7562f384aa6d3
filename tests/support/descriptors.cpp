/*
 * Helpers for descriptors that throw std::system_error built from errno, move a descriptor above
 * the standard three, close and reset one, make one non-blocking, and write a buffer out
 * completely.
 */
#include "descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace testsupport {

void throwSystemError(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

int aboveStandard(int fd, const std::string& what) {
  if (fd < 0) throwSystemError(what);
  if (fd > 2) return fd;
  // A descriptor 0 to 2 is duplicated to the lowest free one from 3, close-on-exec, and the
  // original closed; errno is kept across close so the error reported is the duplication's.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int error = errno;
  close(fd);
  errno = error;
  if (moved < 0) throwSystemError(what + ": F_DUPFD_CLOEXEC");
  return moved;
}

void closeDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void setNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) throwSystemError("O_NONBLOCK");
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    // Only EINTR is retried; any other failure, or a write of zero bytes, throws.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throwSystemError("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace testsupport
