/*
 * Makes the read descriptor for a test input: an in-memory file holding the bytes, a pipe
 * preloaded and then closed at its write end, or a pseudo-terminal slave whose master receives the
 * bytes as typing. The destructor closes whichever descriptors were opened.
 */
#include "input_fixture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace readertest {
namespace {

// Loops because write may take only part of the bytes; zero or an error throws.
void writeAllOrThrow(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("write to input fixture");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

InputFixture::InputFixture(Medium medium, const std::string& bytes) {
  switch (medium) {
    case Medium::File: {
      readFd_ = memfd_create("input", MFD_CLOEXEC);
      writeAllOrThrow(readFd_, bytes);
      // Rewinds so that reads start at the first byte just written.
      lseek(readFd_, 0, SEEK_SET);
      break;
    }
    case Medium::Pipe: {
      int fds[2];
      if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
      // Every byte is written before anything reads, so a larger input could fill the pipe and
      // block the write.
      if (bytes.size() > 60000) throw std::invalid_argument("pipe input too large to preload");
      writeAllOrThrow(fds[1], bytes);
      // Closing the write end lets the reader see end of input after the bytes.
      close(fds[1]);
      readFd_ = fds[0];
      break;
    }
    case Medium::Terminal: {
      otherFd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (otherFd_ < 0 || grantpt(otherFd_) != 0 || unlockpt(otherFd_) != 0) {
        throw std::runtime_error("pseudo-terminal");
      }
      readFd_ = open(ptsname(otherFd_), O_RDWR | O_NOCTTY | O_CLOEXEC);
      termios mode;
      tcgetattr(readFd_, &mode);
      // Bytes arrive as typed: no echo, no CR to LF translation, and Ctrl+Z
      // is a byte rather than a suspend (a terminal in another mode).
      mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ISIG);
      mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
      mode.c_lflag |= ICANON;
      mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      tcsetattr(readFd_, TCSANOW, &mode);
      // Written only after the mode is set, so the line discipline treats the bytes under the new
      // settings.
      writeAllOrThrow(otherFd_, bytes);
      break;
    }
  }
}

InputFixture::~InputFixture() {
  if (readFd_ >= 0) close(readFd_);
  if (otherFd_ >= 0) close(otherFd_);
}

}  // namespace readertest
