// The progress indication: only on a terminal, only after the delay, and
// erased at the end, also when the work ends in an error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "progress_meter.h"

namespace fctable {
namespace {

// Runs `body` in a child process whose standard error is a pseudo-terminal
// and returns what it wrote there.
std::string terminalErrorOf(const std::function<void()>& body) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  const std::string slaveName = ::ptsname(master);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || ::dup2(slave, STDERR_FILENO) < 0) ::_exit(126);
    ::close(slave);
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once the child is gone the terminal holds what it wrote, then reports EIO.
  std::string written;
  char buffer[256];
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
    written.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  return written;
}

TEST(ProgressMeter, ShowsThePercentageAndErasesIt) {
  const struct {
    const char* what;
    std::chrono::milliseconds delay;
    bool finished;
    std::string expected;
  } cases[] = {
      {"work that ends before the delay", std::chrono::hours(1), true, ""},
      {"work that runs past it", std::chrono::milliseconds(0), true,
       "\rfc-table: 25% done\rfc-table: 50% done\r\033[K"},
      {"work that ends in an error", std::chrono::milliseconds(0), false,
       "\rfc-table: 25% done\rfc-table: 50% done\r\033[K"},
  };
  for (const auto& c : cases) {
    const std::string written = terminalErrorOf([&c] {
      const ProgressObserver observer = terminalProgress(c.delay);
      ASSERT_TRUE(observer);
      observer(1, 4);
      observer(1, 4);  // the same percentage is not written again
      observer(2, 4);
      if (c.finished) observer(4, 4);
    });
    EXPECT_EQ(written, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace fctable
