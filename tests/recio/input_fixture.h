// Descriptors that feed a RecordSource in tests: an in-memory regular file,
// a pipe, or the slave of a pseudo-terminal in canonical mode without echo.
#pragma once

#include <string>

namespace readertest {

enum class Medium { File, Pipe, Terminal };

class InputFixture {
 public:
  // File and Pipe hold all of bytes; a terminal receives them as typed
  // (each LF ends a line, 0x04 is Ctrl+D).
  InputFixture(Medium medium, const std::string& bytes);
  ~InputFixture();
  InputFixture(const InputFixture&) = delete;
  InputFixture& operator=(const InputFixture&) = delete;

  int fd() const { return readFd_; }

 private:
  int readFd_ = -1;
  int otherFd_ = -1;  // the terminal's master
};

}  // namespace readertest
