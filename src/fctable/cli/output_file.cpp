#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fctable {

void writeStandardError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

OutputFile::OutputFile(const std::optional<std::string>& path)
    : name_(path ? *path : "standard output"), fd_(STDOUT_FILENO), owned_(path.has_value()) {
  if (!owned_) return;
  // Created here, or opened as it is: not truncated before there is
  // something to write.
  fd_ = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created_ = fd_ >= 0;
  if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path->c_str(), O_WRONLY | O_CLOEXEC);
  // A dangling symbolic link exists, but its target does not: that is
  // created through it, and left in place should the run fail.
  if (fd_ < 0 && errno == ENOENT) fd_ = ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) fail("cannot open", errno);
}

OutputFile::~OutputFile() {
  if (!owned_ || fd_ < 0) return;
  ::close(fd_);
  if (created_) ::unlink(name_.c_str());
}

void OutputFile::write(std::string_view text) {
  if (owned_ && !written_) {
    // A device or a pipe is written as it is; a regular file loses its old
    // contents, which may be longer than the new.
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail("cannot write", errno);
    if (S_ISREG(status.st_mode) && ::ftruncate(fd_, 0) != 0) fail("cannot write", errno);
  }
  written_ = true;
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write", n < 0 ? errno : EIO);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void OutputFile::close() {
  if (!owned_ || fd_ < 0) return;
  const int result = ::close(fd_);
  const int error = errno;
  fd_ = -1;
  if (result != 0) {
    if (created_) ::unlink(name_.c_str());
    fail("cannot write", error);
  }
}

void OutputFile::fail(const char* what, int error) const {
  throw OutputError(std::string(what) + " " + name_ + ": " + std::strerror(error));
}

}  // namespace fctable
