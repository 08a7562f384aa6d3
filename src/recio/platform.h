// The only place where the runtime calls the operating system. Everything
// above this layer speaks of bytes, records and units.
#pragma once

#include <cstddef>

#include <unistd.h>

namespace recio::platform {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Ignores SIGPIPE and occupies every closed standard descriptor with /dev/null
// opened in the direction that makes each use fail, so that the table file can
// never become standard input or output. Remembers which ones were closed.
void initStandardStreams();

enum class StreamKind { CharacterDevice, Other, Missing };

// Missing: fstat fails, or the descriptor was closed at process start.
StreamKind streamKind(int fd);
bool isCharacterDevice(int fd);

// One read of up to size bytes; EINTR is retried. Returns the byte count,
// 0 at end of input, or -1 when the read fails.
long readBytes(int fd, char* buffer, std::size_t size);

enum class WriteOutcome { Written, DeviceFull, Denied, Lost };

// The rest of writeAll after a first write that did not take all n bytes:
// done is what that write returned.
WriteOutcome continueWrite(int fd, const char* bytes, std::size_t n, long done);

// Writes all n bytes: EINTR is retried, partial writes are continued and a
// non-blocking descriptor is waited for. A write of no bytes is not made.
// Inline, since every record makes one or two of them.
inline WriteOutcome writeAll(int fd, const char* bytes, std::size_t n) {
  if (n == 0) return WriteOutcome::Written;
  const long done = ::write(fd, bytes, n);
  if (done >= 0 && static_cast<std::size_t>(done) == n) return WriteOutcome::Written;
  return continueWrite(fd, bytes, n, done);
}

enum class OpenAccess { ReadWrite, ReadOnly, WriteOnly };

struct OpenResult {
  int fd;      // -1 when the open failed
  int error;   // errno of the failed open (EISDIR for a directory or an untyped file)
};

// Opens an existing regular file by a relative name, never creating or
// truncating it. A directory, or a file whose type cannot be told, is closed
// again and reported as EISDIR.
OpenResult openExisting(const char* name, OpenAccess access);

void closeDescriptor(int fd);

// When fd is a terminal whose foreground this process is in, discards what
// was typed there and not yet read, as the terminal does on Ctrl+C: lines a
// run did not read must not reach the shell that reads the terminal next.
void discardTypedAhead(int fd);

[[noreturn]] void exitProcess(int status);

}  // namespace recio::platform
