// A descriptor that remembers every write(2) made to it as one entry, so that
// a test sees both the bytes and how they were split into writes. It is one
// end of a SOCK_SEQPACKET socket pair, which keeps message boundaries (and
// would show a write of no bytes as an empty entry).
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class WriteLog {
 public:
  WriteLog() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
      throw std::runtime_error("socketpair failed");
    }
    writeEnd_ = fds[0];
    readEnd_ = fds[1];
  }
  ~WriteLog() {
    close(writeEnd_);
    close(readEnd_);
  }
  WriteLog(const WriteLog&) = delete;
  WriteLog& operator=(const WriteLog&) = delete;

  int fd() const { return writeEnd_; }

  // Everything written since the last take, one string per write.
  std::vector<std::string> takeWrites() {
    std::vector<std::string> writes;
    static char buffer[1 << 16];
    for (;;) {
      ssize_t n = recv(readEnd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return writes;
        throw std::runtime_error("recv failed");
      }
      writes.emplace_back(buffer, static_cast<std::size_t>(n));
    }
  }

  // The same bytes, joined.
  std::string takeBytes() {
    std::string bytes;
    for (const std::string& w : takeWrites()) bytes += w;
    return bytes;
  }

 private:
  int writeEnd_ = -1;
  int readEnd_ = -1;
};

}  // namespace testsupport
