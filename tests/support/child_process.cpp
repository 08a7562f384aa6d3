#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Both ends of a pipe, closed when it goes out of scope.
class Pipe {
 public:
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
    read_ = fds[0];
    write_ = fds[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int read() const { return read_; }
  int write() const { return write_; }
  void closeRead() { closeEnd(read_); }
  void closeWrite() { closeEnd(write_); }

 private:
  static void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int read_ = -1;
  int write_ = -1;
};

// The most a pipe may be enlarged to without privileges, by default.
constexpr std::size_t kLargestPipe = 1 << 20;

std::size_t pipeCapacity(int fd) {
  const int size = fcntl(fd, F_GETPIPE_SZ);
  if (size < 0) fail("F_GETPIPE_SZ");
  return static_cast<std::size_t>(size);
}

// Puts all of bytes in the pipe before the child starts, so that no write
// can block on it or meet a reader that has gone.
void preload(int writeEnd, const std::string& bytes) {
  if (bytes.size() > pipeCapacity(writeEnd)) {
    fcntl(writeEnd, F_SETPIPE_SZ, static_cast<int>(std::min(bytes.size(), kLargestPipe)));
  }
  if (bytes.size() > pipeCapacity(writeEnd)) {
    throw std::length_error("standard input of the child does not fit in a pipe");
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(writeEnd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write to the child's input");
    done += static_cast<std::size_t>(n);
  }
}

// A descriptor above the standard ones: the runner may have been started
// with some of 0..2 closed, so a pipe can sit there.
int aboveStandard(int fd) { return fd < 0 ? fd : fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// Reads both pipes to their ends, whichever the child fills first.
void drain(int outFd, int errFd, ChildOutcome& outcome) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = (outFd >= 0) + (errFd >= 0);
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ChildOutcome runInChild(const std::function<void()>& body, const ChildStreams& streams) {
  Pipe outPipe;
  Pipe errPipe;
  Pipe inPipe;
  if (streams.input) preload(inPipe.write(), *streams.input);
  inPipe.closeWrite();
  const char* outputPath = streams.outputPath ? streams.outputPath->c_str() : nullptr;
  // Nothing the test framework buffered may be written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    // Between fork and body, system calls only.
    const int inputSource = streams.input ? inPipe.read() : open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int outputSource = outputPath != nullptr ? open(outputPath, O_WRONLY | O_CLOEXEC) : outPipe.write();
    const int sources[3] = {aboveStandard(inputSource), aboveStandard(outputSource),
                            aboveStandard(errPipe.write())};
    for (int target = 0; target < 3; ++target) {
      if (sources[target] < 0 || dup2(sources[target], target) < 0) _exit(kSetupFailed);
    }
    // The child keeps no other end of the pipes, as if it had been exec'd.
    for (int fd : {sources[0], sources[1], sources[2], inputSource, outputSource, inPipe.read(),
                   outPipe.read(), outPipe.write(), errPipe.read(), errPipe.write()}) {
      if (fd > 2) close(fd);
    }
    body();
    _exit(kBodyReturned);
  }
  inPipe.closeRead();
  outPipe.closeWrite();
  errPipe.closeWrite();
  ChildOutcome outcome;
  drain(outputPath != nullptr ? -1 : outPipe.read(), errPipe.read(), outcome);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

ChildOutcome runProgram(const std::string& path, const std::vector<std::string>& arguments,
                        const ChildStreams& streams) {
  // The argument vector is built before the fork.
  std::vector<std::string> strings;
  strings.reserve(arguments.size() + 1);
  strings.push_back(path);
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  return runInChild(
      [&argv] {
        resetSignalsForExec();
        execv(argv[0], argv.data());
        _exit(kExecFailed);
      },
      streams);
}

void resetSignalsForExec() {
  // Ignored signals would stay ignored across exec, and blocked ones blocked.
  struct sigaction byDefault;
  std::memset(&byDefault, 0, sizeof byDefault);
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace testsupport
