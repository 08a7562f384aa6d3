#include "child_process.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mathlib_test {
namespace {

// Reads both pipes to their ends, whichever the child fills first.
void drain(int outFd, int errFd, ChildOutcome& outcome) {
  struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[512];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ChildOutcome runInChild(const std::function<void()>& body) {
  ChildOutcome outcome;
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0) return outcome;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return outcome;
  }
  // Nothing the test framework buffered may be written twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The pipes may sit on 0..2 when the runner had one of them closed:
    // move the write ends above them before taking 0..2 over.
    int outWrite = fcntl(outPipe[1], F_DUPFD, 3);
    int errWrite = fcntl(errPipe[1], F_DUPFD, 3);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    int input = open("/dev/null", O_RDONLY);
    if (outWrite < 0 || errWrite < 0 || input < 0 || dup2(input, 0) < 0 ||
        dup2(outWrite, 1) < 0 || dup2(errWrite, 2) < 0) {
      _exit(kSetupFailed);
    }
    if (input > 2) close(input);
    close(outWrite);
    close(errWrite);
    body();
    _exit(kBodyReturned);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return outcome;
  }
  drain(outPipe[0], errPipe[0], outcome);
  int wstatus = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &wstatus, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && WIFEXITED(wstatus)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(wstatus);
  }
  return outcome;
}

}  // namespace mathlib_test
