#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "child_start.h"
#include "descriptors.h"
#include "pseudo_terminal.h"

namespace testsupport {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe makePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throwSystemError("pipe2");
  // The write end is moved first, so that a failure leaves no descriptor open.
  const int write = aboveStandard(fds[1], "pipe2");
  try {
    return {aboveStandard(fds[0], "pipe2"), write};
  } catch (...) {
    close(write);
    throw;
  }
}

// Fills a pipe, shrunk to its smallest size, so that the next write blocks;
// returns the number of bytes written.
std::size_t fillPipe(int writeEnd) {
  fcntl(writeEnd, F_SETPIPE_SZ, 1);
  const int size = fcntl(writeEnd, F_GETPIPE_SZ);
  if (size <= 0) throwSystemError("F_GETPIPE_SZ");
  writeAll(writeEnd, std::string(static_cast<std::size_t>(size), '.'));
  return static_cast<std::size_t>(size);
}

// Standard input as a regular file: one that no longer has a name, so that
// it leaves nothing behind.
int inputFile(std::string_view bytes) {
  char name[] = "/tmp/child-input-XXXXXX";
  const int writer = aboveStandard(mkostemp(name, O_CLOEXEC), "mkostemp");
  const int reader = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  unlink(name);
  try {
    writeAll(writer, bytes);
    close(writer);
    return aboveStandard(reader, std::string("open ") + name);
  } catch (...) {
    close(writer);
    if (reader >= 0) close(reader);
    throw;
  }
}

// True while process pid is inside write(1, ...), as /proc/<pid>/syscall
// shows: the system call number, then its arguments in hexadecimal.
bool blockedWritingOutput(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string fd;
  in >> number >> fd;
  return in && number == SYS_write && fd == "0x1";
}

// The state letter of process pid in /proc/<pid>/stat (R, S, T, Z, ...), if
// the process is there.
std::optional<char> processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return std::nullopt;
  // "pid (command) S ...": the command may itself hold blanks and parentheses.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return std::nullopt;
  return stat[close + 2];
}

// Reads exactly size bytes from a blocking descriptor, waiting at most until
// deadline; false at end of file.
bool readExactly(int fd, void* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  auto* bytes = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const auto left = std::chrono::ceil<Milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p = {fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<Milliseconds::rep>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throwSystemError("poll");
    if (ready == 0) throw std::runtime_error("the child did not start in time");
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwSystemError("read");
    if (n == 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t index(Stream stream) { return static_cast<std::size_t>(stream); }

bool usesTerminal(const ChildSetup& setup) {
  return setup.input.from == InputFrom::Terminal || setup.output.to == OutputTo::Terminal ||
         setup.error.to == OutputTo::Terminal;
}

}  // namespace

bool canChangeUser() { return geteuid() == 0; }

Child::Child(const std::string& path, const std::vector<std::string>& arguments, const ChildSetup& setup) {
  // The argument vector is built before the fork.
  std::vector<std::string> strings{path};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  start(argv.data(), nullptr, setup);
}

Child::Child(const std::function<void()>& body, const ChildSetup& setup) { start(nullptr, &body, setup); }

Child::~Child() {
  try {
    finish();
  } catch (...) {
    // A destructor reports nothing: the test has already seen what it asserts.
  }
}

void Child::start(char* const* argv, const std::function<void()>* body, const ChildSetup& setup) {
  if (setup.unprivileged && !canChangeUser()) {
    throw std::logic_error("an unprivileged run needs a test process running as root");
  }
  if (setup.output.to == OutputTo::SameAsOutput) {
    throw std::logic_error("standard output cannot be a duplicate of itself");
  }
  StartPlan plan;
  plan.argv = argv;
  plan.body = body;
  if (!setup.directory.empty()) plan.directory = setup.directory.c_str();
  plan.unprivileged = setup.unprivileged;
  plan.foregroundJob = setup.foregroundJob;
  std::vector<ResourceLimit> atFirstOutput;
  for (const ResourceLimit& limit : setup.limits) {
    (limit.from == LimitFrom::Start ? plan.limits : atFirstOutput).push_back(limit);
  }
  if (!atFirstOutput.empty() && (setup.output.to != OutputTo::Pipe || setup.output.closeReaderAfter)) {
    throw std::logic_error("a limit from the first output needs standard output on a pipe that is read");
  }
  inputFrom_ = setup.input.from;

  // The descriptors that only the child uses, closed in the test process
  // once it has forked (or given up).
  std::vector<OwnedDescriptor> childSide;
  auto childOnly = [&](int fd) {
    childSide.emplace_back(fd);
    plan.childSide.push_back(fd);
    return fd;
  };
  try {
    auto parentSide = [&](int fd) {
      plan.parentSide.push_back(fd);
      return fd;
    };
    if (usesTerminal(setup)) {
      const PseudoTerminal terminal = openPseudoTerminal();
      ptyMaster_ = parentSide(terminal.master);
      plan.terminal = childOnly(terminal.slave);
      streams_[index(Stream::Terminal)].fd = ptyMaster_;
    }
    switch (setup.input.from) {
      case InputFrom::DevNull:
        plan.streams[0] = childOnly(aboveStandard(open("/dev/null", O_RDONLY | O_CLOEXEC), "open /dev/null"));
        break;
      case InputFrom::Pipe: {
        const Pipe p = makePipe();
        inFd_ = parentSide(p.write);
        plan.streams[0] = childOnly(p.read);
        std::signal(SIGPIPE, SIG_IGN);
        break;
      }
      case InputFrom::File: plan.streams[0] = childOnly(inputFile(setup.input.bytes)); break;
      case InputFrom::Terminal:
        plan.streams[0] = plan.terminal;
        inFd_ = ptyMaster_;
        break;
      case InputFrom::Closed: break;
    }
    const std::pair<const OutputSetup*, Stream> outputs[] = {{&setup.output, Stream::Output},
                                                             {&setup.error, Stream::Errors}};
    for (const auto& [output, stream] : outputs) {
      int& source = plan.streams[index(stream) + 1];
      Collector& collector = streams_[index(stream)];
      switch (output->to) {
        case OutputTo::Pipe: {
          const Pipe p = makePipe();
          source = childOnly(p.write);
          collector.closeAfter = output->closeReaderAfter;
          if (collector.closeAfter == std::size_t{0}) {
            // Closed before the fork: no copy of the reading end is left
            // anywhere when the child writes its first byte.
            close(p.read);
          } else {
            collector.fd = parentSide(p.read);
          }
          if (stream == Stream::Output && !atFirstOutput.empty()) collector.fillerLeft = fillPipe(p.write);
          break;
        }
        case OutputTo::Terminal: source = plan.terminal; break;
        case OutputTo::File: {
          const std::string what = "open " + output->path;
          source = childOnly(aboveStandard(open(output->path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY), what));
          break;
        }
        case OutputTo::Closed: break;
        case OutputTo::SameAsOutput: source = kSameAsOutputFd; break;
      }
    }
    const Pipe startFailure = makePipe();
    // The child keeps its end until exec, or until the code runs.
    childSide.emplace_back(startFailure.write);
    plan.startFailureFd = startFailure.write;
    const OwnedDescriptor startFailureRead(parentSide(startFailure.read));
    if (setup.foregroundJob) {
      const Pipe status = makePipe();
      plan.statusFd = childOnly(status.write);
      endFd_ = parentSide(status.read);
      relayed_ = true;
    }

    // Nothing the test process buffered may be written twice.
    std::fflush(nullptr);
    forkedPid_ = fork();
    if (forkedPid_ < 0) throwSystemError("fork");
    if (forkedPid_ == 0) startForked(plan);
    childSide.clear();
    if (!relayed_) {
      pid_ = forkedPid_;
      endFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
      if (endFd_ < 0) throwSystemError("pidfd_open");
    }

    // The start-failure pipe reaches end of file once the program has been
    // exec'd or the code is about to run, or once every process has given up.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    StartFailure failure{};
    const bool failed = readExactly(startFailureRead.get(), &failure, sizeof failure, deadline);
    if (relayed_) {
      RelayReport relay{-1, 0};
      const bool reported = readExactly(endFd_, &relay, sizeof relay, deadline);
      if (reported && relay.pid > 0) pid_ = relay.pid;
      if (!failed && (!reported || relay.pid < 0)) {
        errno = relay.error;
        throwSystemError("forking the child of the relay");
      }
    }
    if (failed) {
      errno = failure.error;
      throwSystemError(std::string("starting ") + (argv != nullptr ? argv[0] : "code") + ": " +
                       stageName(failure.stage));
    }

    for (int fd : {inFd_, streams_[0].fd, streams_[1].fd, ptyMaster_, endFd_}) {
      if (fd >= 0) setNonBlocking(fd);
    }
    if (!atFirstOutput.empty()) lowerLimitsAtFirstOutput(atFirstOutput);
    if (inFd_ >= 0) {
      send(setup.input.bytes);
      if (setup.input.from == InputFrom::Pipe && !setup.input.keepOpen) closeInput();
    }
  } catch (...) {
    try {
      finish();
    } catch (...) {
      // The failure to start is the one to report.
    }
    throw;
  }
}

void Child::lowerLimitsAtFirstOutput(const std::vector<ResourceLimit>& limits) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!blockedWritingOutput(pid_)) {
    if (Clock::now() >= deadline) throw std::runtime_error("the child never wrote on its standard output");
    usleep(1000);
  }
  for (const ResourceLimit& limit : limits) {
    const rlimit lowered = {limit.value, limit.value};
    if (prlimit(pid_, static_cast<__rlimit_resource>(limit.resource), &lowered, nullptr) != 0) {
      throwSystemError("prlimit");
    }
  }
}

void Child::send(std::string_view bytes) {
  if (inputFrom_ != InputFrom::Pipe && inputFrom_ != InputFrom::Terminal) {
    throw std::logic_error("standard input of this child is not a pipe or a terminal");
  }
  // Input for a child that no longer reads is dropped.
  if (inFd_ < 0) return;
  pendingInput_.append(bytes);
  writePending();
}

void Child::closeInput() {
  if (inputFrom_ == InputFrom::Terminal) throw std::logic_error("a terminal is not closed: send kTerminalEndOfFile");
  closeInputWhenWritten_ = true;
  writePending();
}

void Child::signal(int sig) {
  if (ended()) throw std::logic_error("the child has already ended");
  if (kill(pid_, sig) != 0) throwSystemError("kill");
}

bool Child::readUntil(Stream stream, std::string_view text, Milliseconds timeout) {
  Collector& c = streams_[index(stream)];
  auto found = [&] { return c.bytes.find(text, c.matchEnd) != std::string::npos; };
  pump(Clock::now() + timeout, [&] { return found() || c.fd < 0; });
  const std::size_t at = c.bytes.find(text, c.matchEnd);
  if (at == std::string::npos) return false;
  c.matchEnd = at + text.size();
  return true;
}

bool Child::awaitStopped(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ended()) return false;
    if (processState(pid_) == 'T') return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // A stop shows in /proc only: look again every few milliseconds.
    pollOnce(std::min(deadline, now + Milliseconds(5)));
  }
}

ChildEnd Child::wait() { return waitUntil(Clock::time_point::max()); }

ChildEnd Child::wait(Milliseconds timeout) { return waitUntil(Clock::now() + timeout); }

ChildEnd Child::waitUntil(Clock::time_point deadline) {
  auto done = [&] { return ended() && streamsDone(); };
  if (!pump(deadline, done) && !ended()) {
    kill(pid_, SIGKILL);
    timedOut_ = true;
    pump(Clock::now() + std::chrono::seconds(5), done);
  }
  ChildEnd end;
  end.timedOut = timedOut_;
  if (waitStatus_ && WIFEXITED(*waitStatus_)) {
    end.exited = true;
    end.status = WEXITSTATUS(*waitStatus_);
  } else if (waitStatus_ && WIFSIGNALED(*waitStatus_)) {
    end.signal = WTERMSIG(*waitStatus_);
  }
  return end;
}

const std::string& Child::collected(Stream stream) const { return streams_[index(stream)].bytes; }

template <class Done>
bool Child::pump(Clock::time_point deadline, Done done) {
  while (!done()) {
    if (inFd_ < 0 && streamsDone() && endFd_ < 0) return done();
    if (Clock::now() >= deadline) return false;
    pollOnce(deadline);
  }
  return true;
}

void Child::pollOnce(Clock::time_point deadline) {
  // One entry for the input, one for each collected stream, one for the end.
  pollfd fds[5];
  nfds_t count = 0;
  fds[count++] = {inFd_ >= 0 && !pendingInput_.empty() ? inFd_ : -1, POLLOUT, 0};
  for (const Collector& c : streams_) fds[count++] = {c.fd, POLLIN, 0};
  fds[count++] = {endFd_, POLLIN, 0};
  const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now()).count();
  const int ready = poll(fds, count, static_cast<int>(std::clamp<Milliseconds::rep>(left, 0, 60000)));
  if (ready < 0 && errno != EINTR) throwSystemError("poll");
  if (ready <= 0) return;
  if (fds[0].revents != 0 && fds[0].fd == inFd_) writePending();
  for (std::size_t i = 0; i < streams_.size(); ++i) {
    if (fds[i + 1].revents != 0 && fds[i + 1].fd == streams_[i].fd) readStream(streams_[i]);
  }
  if (fds[4].revents != 0 && fds[4].fd == endFd_) readEnd();
}

void Child::readStream(Collector& stream) {
  char buffer[4096];
  std::size_t room = sizeof buffer;
  if (stream.fillerLeft > 0) {
    room = std::min(room, stream.fillerLeft);
  } else if (stream.closeAfter) {
    room = std::min(room, *stream.closeAfter - stream.bytes.size());
  }
  const ssize_t n = read(stream.fd, buffer, room);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // End of file; on the terminal's master, EIO once no process holds the slave.
  if (n <= 0) {
    closeStream(stream);
    return;
  }
  const auto got = static_cast<std::size_t>(n);
  if (stream.fillerLeft > 0) {
    stream.fillerLeft -= got;
    return;
  }
  stream.bytes.append(buffer, got);
  if (stream.closeAfter && stream.bytes.size() == *stream.closeAfter) closeStream(stream);
}

void Child::closeStream(Collector& stream) {
  if (stream.fd == ptyMaster_) {
    // The master stays open until the child is finished with: closing it
    // would hang up the terminal under the child and its relay.
    stream.fd = -1;
  } else {
    closeDescriptor(stream.fd);
  }
}

bool Child::streamsDone() const {
  return std::all_of(streams_.begin(), streams_.end(), [](const Collector& c) { return c.fd < 0; });
}

void Child::writePending() {
  while (inFd_ >= 0 && !pendingInput_.empty()) {
    const ssize_t n = write(inFd_, pendingInput_.data(), pendingInput_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n < 0) {
      // The child no longer reads (EPIPE, or a hung-up terminal).
      dropInput();
      return;
    }
    pendingInput_.erase(0, static_cast<std::size_t>(n));
  }
  if (closeInputWhenWritten_ && pendingInput_.empty() && inputFrom_ == InputFrom::Pipe) dropInput();
}

void Child::dropInput() {
  pendingInput_.clear();
  if (inFd_ != ptyMaster_) closeDescriptor(inFd_);
  inFd_ = -1;
}

void Child::readEnd() {
  int status = 0;
  if (relayed_) {
    const ssize_t n = read(endFd_, &status, sizeof status);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n == static_cast<ssize_t>(sizeof status)) waitStatus_ = status;
  }
  closeDescriptor(endFd_);
  // The relay has ended, or the child itself: neither waits long.
  int forkedStatus = 0;
  while (waitpid(forkedPid_, &forkedStatus, 0) < 0 && errno == EINTR) {
  }
  forkedPid_ = -1;
  if (!relayed_) waitStatus_ = forkedStatus;
  if (!waitStatus_) throw std::runtime_error("the relay ended without the child's status");
}

// Ends the child if it still runs, reaps every process that was forked and
// closes every descriptor.
void Child::finish() {
  if (pid_ > 0 && !ended() && endFd_ >= 0) {
    setNonBlocking(endFd_);
    kill(pid_, SIGKILL);
    pump(Clock::now() + std::chrono::seconds(5), [&] { return ended(); });
  }
  if (forkedPid_ > 0) {
    kill(forkedPid_, SIGKILL);
    int status = 0;
    while (waitpid(forkedPid_, &status, 0) < 0 && errno == EINTR) {
    }
    forkedPid_ = -1;
  }
  if (inFd_ != ptyMaster_) closeDescriptor(inFd_);
  inFd_ = -1;
  for (Collector& c : streams_) {
    if (c.fd != ptyMaster_) closeDescriptor(c.fd);
    c.fd = -1;
  }
  closeDescriptor(endFd_);
  closeDescriptor(ptyMaster_);
}

namespace {

ChildOutcome runToEnd(Child& child) {
  return {child.wait(), child.collected(Stream::Output), child.collected(Stream::Errors),
          child.collected(Stream::Terminal)};
}

}  // namespace

ChildOutcome runInChild(const std::function<void()>& body, const ChildSetup& setup) {
  Child child(body, setup);
  return runToEnd(child);
}

ChildOutcome runProgram(const std::string& path, const std::vector<std::string>& arguments,
                        const ChildSetup& setup) {
  Child child(path, arguments, setup);
  return runToEnd(child);
}

}  // namespace testsupport
