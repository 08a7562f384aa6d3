// A table file given by the user, read with a bound.
#include "table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fctable {
namespace {

std::runtime_error cannotRead(const std::string& path, const std::string& reason) {
  return std::runtime_error("cannot read " + path + ": " + reason);
}

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The first bytes of the file, at most limit; longer is set when there are
// more. A FIFO is opened without waiting for a writer (with none, it holds
// nothing); a directory is refused.
struct FileStart {
  std::string bytes;
  bool longer = false;
};

FileStart readFileStart(const std::string& path, std::size_t limit) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw cannotRead(path, std::strerror(errno));
  const OpenFile file(fd);
  struct stat status;
  if (::fstat(fd, &status) != 0) throw cannotRead(path, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) throw cannotRead(path, std::strerror(EISDIR));
  // Reads wait for their bytes from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    throw cannotRead(path, std::strerror(errno));
  }
  // One byte past the limit tells whether there is more.
  FileStart start;
  start.bytes.resize(limit + 1);
  std::size_t got = 0;
  while (got < start.bytes.size()) {
    const ssize_t n = ::read(fd, start.bytes.data() + got, start.bytes.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw cannotRead(path, std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  start.longer = got > limit;
  start.bytes.resize(start.longer ? limit : got);
  return start;
}

}  // namespace

static_assert(kTableFileLimit == std::size_t{1} << 20, "the message below says 1 MiB");

CalculatorTable readCalculatorTableFile(const std::string& path) {
  FileStart start = readFileStart(path, kTableFileLimit);
  if (!start.longer) return readCalculatorTable(start.bytes, path);
  // Only whole lines of a longer file are read, as the calculator reads them:
  // a value cut at the limit would be another value.
  const std::size_t lineEnd = start.bytes.rfind('\n');
  start.bytes.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
  try {
    return readCalculatorTable(start.bytes, path);
  } catch (const CalculatorTableError& error) {
    if (error.condition() != recio::ErrorCondition::EndOfFile) throw;
    throw CalculatorTableError(path + " is not a calculator table: it is longer than 1 MiB, and its " +
                                   std::to_string(sensitivity::kHeaderLineCount) + " header lines and " +
                                   std::to_string(sensitivity::kTableRowCount) +
                                   " rows are not within its first 1 MiB, all that fc-table reads of a table file",
                               error.condition());
  }
}

}  // namespace fctable
