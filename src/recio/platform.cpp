/*
 * Wraps every POSIX call the runtime needs: standard-stream setup, stream classification, reads
 * and writes, opening existing files, closing, flushing terminal type-ahead, and immediate exit.
 * The only shared state is the per-descriptor record of which standard streams were closed at
 * start. initStandardStreams must run before streamKind, because streamKind reports such a
 * descriptor as Missing even after /dev/null fills it.
 */
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace recio::platform {
namespace {

bool missingAtStart[3] = {false, false, false};

}  // namespace

void initStandardStreams() {
  // With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of killing the
  // process, and continueWrite reports that as Lost.
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = 0; fd <= 2; ++fd) {
    // A descriptor counts as closed only when F_GETFD fails with EBADF; any other error leaves it
    // untouched.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    missingAtStart[fd] = true;
    // Input opened write-only and output opened read-only: every use fails.
    int flags = fd == kStandardInput ? O_WRONLY : O_RDONLY;
    int got = open("/dev/null", flags | O_NOCTTY);
    if (got >= 0 && got != fd) {
      // Lower descriptors were taken first, so got < fd cannot happen; a
      // higher one means fd is free again: move it there.
      dup2(got, fd);
      close(got);
    }
  }
}

StreamKind streamKind(int fd) {
  if (fd >= 0 && fd <= 2 && missingAtStart[fd]) return StreamKind::Missing;
  struct stat st;
  if (fstat(fd, &st) != 0) return StreamKind::Missing;
  return S_ISCHR(st.st_mode) ? StreamKind::CharacterDevice : StreamKind::Other;
}

bool isCharacterDevice(int fd) { return streamKind(fd) == StreamKind::CharacterDevice; }

long readBytes(int fd, char* buffer, std::size_t size) {
  for (;;) {
    ssize_t n = read(fd, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    // A non-blocking descriptor with no data yet is waited on by poll with no timeout, and an
    // interrupted poll also retries the read.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      struct pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    return -1;
  }
}

// done is the result of the previous write. A positive value moves past the bytes taken, 0 counts
// as a full device, and a negative value is judged by errno. For example, n=10 and done=4 make the
// next write send the last 6 bytes.
WriteOutcome continueWrite(int fd, const char* bytes, std::size_t n, long done) {
  for (;;) {
    if (done > 0) {
      bytes += done;
      n -= static_cast<std::size_t>(done);
      if (n == 0) return WriteOutcome::Written;
    } else if (done == 0) {
      return WriteOutcome::DeviceFull;
    } else {
      switch (errno) {
        case EINTR:
          break;
        case EAGAIN: {
          struct pollfd p = {fd, POLLOUT, 0};
          if (poll(&p, 1, -1) >= 0 || errno == EINTR) break;
          return WriteOutcome::Lost;
        }
        case ENOSPC:
        case EDQUOT:
          return WriteOutcome::DeviceFull;
        case EACCES:
        case EPERM:
          return WriteOutcome::Denied;
        default:
          return WriteOutcome::Lost;
      }
    }
    done = write(fd, bytes, n);
  }
}

OpenResult openExisting(const char* name, OpenAccess access) {
  int mode = access == OpenAccess::ReadWrite  ? O_RDWR
             : access == OpenAccess::ReadOnly ? O_RDONLY
                                              : O_WRONLY;
  int fd;
  do {
    fd = open(name, mode | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // errno is returned at once, before close or fstat can change it.
  if (fd < 0) return {-1, errno};
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return {-1, EISDIR};
  }
  return {fd, 0};
}

void closeDescriptor(int fd) { close(fd); }

void discardTypedAhead(int fd) {
  // Only the terminal's foreground process group may flush it; a background
  // one would be stopped by SIGTTOU instead.
  if (isatty(fd) != 1 || tcgetpgrp(fd) != getpgrp()) return;
  tcflush(fd, TCIFLUSH);
}

// _exit runs no atexit handlers and flushes no stdio streams.
void exitProcess(int status) { _exit(status); }

}  // namespace recio::platform
