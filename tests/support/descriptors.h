// Small operations on file descriptors that the child-process runner and the
// harnesses built on it share. Each throws std::system_error on failure.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// Throws std::system_error for errno, saying what failed.
[[noreturn]] void throwSystemError(const std::string& what);

// Moves fd, a close-on-exec descriptor just opened, above 2: the test process
// may have been started with some of 0, 1 and 2 closed, and a child's
// standard streams are built on those numbers. A negative fd is the failure
// of the call that opened it, named by what.
int aboveStandard(int fd, const std::string& what);

// Closes fd if it is open and marks it closed.
void closeDescriptor(int& fd);

// A descriptor closed when it goes out of scope.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd = -1) : fd_(fd) {}
  ~OwnedDescriptor() { closeDescriptor(fd_); }
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int get() const { return fd_; }

 private:
  int fd_;
};

void setNonBlocking(int fd);

// Writes all of bytes to a blocking descriptor.
void writeAll(int fd, std::string_view bytes);

}  // namespace testsupport
