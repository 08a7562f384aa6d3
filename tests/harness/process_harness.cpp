#include "process_harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "child_process.h"

#ifndef FCSENS_BINARY
#error "FCSENS_BINARY must name the program under test"
#endif

namespace e2e {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Descriptors of the harness are kept away from 0, 1 and 2: the test process
// may have been started with those closed, and the program's standard
// streams are built on them.
int aboveStandard(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (moved < 0) fail("F_DUPFD_CLOEXEC");
  close(fd);
  return moved;
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe makePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
  int r = aboveStandard(fds[0]);
  int w = aboveStandard(fds[1]);
  return {r, w};
}

int openCloexec(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) fail(std::string("open ") + path);
  return aboveStandard(fd);
}

void setNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) fail("O_NONBLOCK");
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void writeFile(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Every table file starts with this modification time, far in the past, so
// that any write by the program shows as a later one.
constexpr std::timespec kTableTime = {978307200, 0};  // 2001-01-01

void createTable(const std::string& path, const TableSetup& table) {
  switch (table.kind) {
    case TableKind::Absent:
      return;
    case TableKind::Directory:
      if (mkdir(path.c_str(), 0755) != 0) fail("mkdir " + path);
      return;
    case TableKind::RegularFile: {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) fail("create " + path);
      writeFile(fd, table.bytes);
      const std::timespec times[2] = {kTableTime, kTableTime};
      if (fchmod(fd, table.mode) != 0 || futimens(fd, times) != 0) fail("set up " + path);
      close(fd);
      return;
    }
  }
}

FileState snapshot(const std::string& path) {
  FileState state;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) fail("lstat " + path);
    return state;
  }
  state.kind = S_ISDIR(st.st_mode) ? TableKind::Directory : TableKind::RegularFile;
  state.mode = st.st_mode;
  state.modified = st.st_mtim;
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream bytes;
      bytes << in.rdbuf();
      state.bytes = bytes.str();
    }
  }
  return state;
}

// Standard input as a regular file: a file that no longer has a name, so
// that the program's working directory holds the table alone.
int inputFile(std::string_view bytes) {
  char name[] = "/tmp/fcsens-e2e-input-XXXXXX";
  int writer = mkostemp(name, O_CLOEXEC);
  if (writer < 0) fail("mkostemp");
  writeFile(writer, bytes);
  int reader = openCloexec(name, O_RDONLY);
  unlink(name);
  close(writer);
  return reader;
}

struct Terminal {
  int master = -1;
  int slave = -1;
};

// A pseudo-terminal in canonical mode without echo and without output
// processing: the master reads exactly the bytes the program writes.
Terminal openTerminal() {
  Terminal t;
  t.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (t.master < 0) fail("posix_openpt");
  t.master = aboveStandard(t.master);
  if (grantpt(t.master) != 0 || unlockpt(t.master) != 0) fail("grantpt/unlockpt");
  char name[128];
  if (ptsname_r(t.master, name, sizeof name) != 0) fail("ptsname_r");
  t.slave = openCloexec(name, O_RDWR);
  termios mode;
  if (tcgetattr(t.slave, &mode) != 0) fail("tcgetattr");
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
  mode.c_lflag |= ICANON;
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (tcsetattr(t.slave, TCSANOW, &mode) != 0) fail("tcsetattr");
  return t;
}

// Fills a pipe, shrunk to its smallest size, so that the next write blocks;
// returns the number of bytes written.
std::size_t fillPipe(int writeEnd) {
  fcntl(writeEnd, F_SETPIPE_SZ, 1);
  const int size = fcntl(writeEnd, F_GETPIPE_SZ);
  if (size <= 0) fail("F_GETPIPE_SZ");
  writeFile(writeEnd, std::string(static_cast<std::size_t>(size), '.'));
  return static_cast<std::size_t>(size);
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

// What the program's process reports when it cannot exec.
enum class StartStage : int { Terminal, Redirect, Directory, Privileges, Limit, Exec };

struct StartFailure {
  StartStage stage;
  int error;
};

const char* stageName(StartStage stage) {
  switch (stage) {
    case StartStage::Terminal: return "taking the terminal";
    case StartStage::Redirect: return "redirecting the standard streams";
    case StartStage::Directory: return "entering the working directory";
    case StartStage::Privileges: return "dropping privileges";
    case StartStage::Limit: return "setting RLIMIT_NOFILE";
    case StartStage::Exec: return "exec";
  }
  return "?";
}

struct RelayReport {
  pid_t pid;
  int error;
};

// Everything the forked processes need, prepared before the fork: between
// fork and exec they make system calls only.
struct ChildPlan {
  const char* binary = FCSENS_BINARY;
  char* const* argv = nullptr;  // null-terminated, argv[0] the binary
  const char* directory = nullptr;
  int stdinFd = -1;   // -1: closed
  int stdoutFd = -1;  // -1: closed
  int stderrFd = -1;  // -1: closed
  bool stderrIsStdout = false;
  int terminal = -1;  // the slave, when there is a pseudo-terminal
  bool unprivileged = false;
  std::optional<rlim_t> openFileLimit;
  int startFailureFd = -1;
  int statusFd = -1;
  int parentSide[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

[[noreturn]] void failStart(const ChildPlan& plan, StartStage stage) {
  StartFailure report{stage, errno};
  ssize_t ignored = write(plan.startFailureFd, &report, sizeof report);
  (void)ignored;
  _exit(127);
}

[[noreturn]] void execProgram(const ChildPlan& plan) {
  setpgid(0, 0);
  if (plan.terminal >= 0) {
    // A background group may take the terminal only with SIGTTOU blocked.
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, nullptr);
    if (tcsetpgrp(plan.terminal, getpid()) != 0) failStart(plan, StartStage::Terminal);
  }
  // A test process that ignores SIGPIPE must not hide a program that does not.
  testsupport::resetSignalsForExec();

  const int sources[3] = {plan.stdinFd, plan.stdoutFd, plan.stderrIsStdout ? -2 : plan.stderrFd};
  for (int target = 0; target < 3; ++target) {
    int source = sources[target];
    if (source == -2) source = plan.stdoutFd >= 0 ? 1 : -1;
    if (source < 0) {
      close(target);
    } else if (dup2(source, target) != target) {
      failStart(plan, StartStage::Redirect);
    }
  }
  // Nothing but 0, 1 and 2 reaches the program.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

  if (chdir(plan.directory) != 0) failStart(plan, StartStage::Directory);
  if (plan.unprivileged) {
    if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
        setuid(kUnprivilegedId) != 0) {
      failStart(plan, StartStage::Privileges);
    }
  }
  if (plan.openFileLimit) {
    const rlimit limit = {*plan.openFileLimit, *plan.openFileLimit};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) failStart(plan, StartStage::Limit);
  }
  execv(plan.binary, plan.argv);
  failStart(plan, StartStage::Exec);
}

// The relay: a session leader that starts the program and passes its wait
// status back on plan.statusFd.
[[noreturn]] void runRelay(const ChildPlan& plan) {
  // The session's terminal may be hung up while the relay still waits for
  // the program's status: SIGHUP must not end the relay.
  signal(SIGHUP, SIG_IGN);
  for (int fd : plan.parentSide) {
    if (fd >= 0) close(fd);
  }
  setsid();
  if (plan.terminal >= 0 && ioctl(plan.terminal, TIOCSCTTY, 0) != 0) {
    failStart(plan, StartStage::Terminal);
  }
  pid_t program = fork();
  if (program == 0) execProgram(plan);
  RelayReport report{program, program < 0 ? errno : 0};
  ssize_t ignored = write(plan.statusFd, &report, sizeof report);
  if (program < 0) _exit(1);
  const unsigned keep = static_cast<unsigned>(plan.statusFd);
  close_range(0, keep - 1, 0);
  close_range(keep + 1, ~0U, 0);
  int status = 0;
  while (waitpid(program, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  ignored = write(plan.statusFd, &status, sizeof status);
  (void)ignored;
  _exit(0);
}

// Reads exactly size bytes from a blocking descriptor, waiting at most until
// deadline; false at end of file.
bool readExactly(int fd, void* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  auto* bytes = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p = {fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(std::max<Milliseconds::rep>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) throw std::runtime_error("the program's relay did not answer in time");
    ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("read");
    if (n == 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

const char* kindName(TableKind kind) {
  switch (kind) {
    case TableKind::Absent: return "absent";
    case TableKind::RegularFile: return "file";
    case TableKind::Directory: return "directory";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Termination& t) {
  if (t.timedOut) os << "timed out, then ";
  if (t.exited) return os << "exit status " << t.exitStatus;
  if (t.signal != 0) return os << "killed by signal " << t.signal << " (" << strsignal(t.signal) << ")";
  return os << "no known end";
}

bool operator==(const FileState& a, const FileState& b) {
  return a.kind == b.kind && a.mode == b.mode && a.bytes == b.bytes &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

std::ostream& operator<<(std::ostream& os, const FileState& s) {
  os << kindName(s.kind);
  if (s.kind == TableKind::Absent) return os;
  os << ", mode 0" << std::oct << (s.mode & 07777) << std::dec << ", modified " << s.modified.tv_sec << "."
     << s.modified.tv_nsec;
  if (s.bytes) os << ", " << s.bytes->size() << " bytes";
  return os;
}

const char* fcsensPath() { return FCSENS_BINARY; }

bool canChangeUser() { return geteuid() == 0; }

std::optional<OpenDescriptor> findOpenDescriptor(pid_t pid, const std::string& path) {
  struct stat wanted;
  if (stat(path.c_str(), &wanted) != 0) return std::nullopt;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd", ec)) {
    struct stat st;
    if (stat(entry.path().c_str(), &st) != 0) continue;
    if (st.st_dev != wanted.st_dev || st.st_ino != wanted.st_ino) continue;
    OpenDescriptor found;
    found.fd = std::stoi(entry.path().filename().string());
    std::ifstream info(proc + "/fdinfo/" + std::to_string(found.fd));
    std::string line;
    bool hasFlags = false;
    while (std::getline(info, line)) {
      std::istringstream field(line);
      std::string key;
      field >> key;
      if (key == "pos:") field >> found.position;
      if (key == "flags:") hasFlags = static_cast<bool>(field >> std::oct >> found.flags);
    }
    if (hasFlags) return found;
  }
  return std::nullopt;
}

std::optional<char> processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return std::nullopt;
  // "pid (command) S ...": the command may itself hold blanks and parentheses.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return std::nullopt;
  return stat[close + 2];
}

Session::Session(const RunOptions& options) {
  std::signal(SIGPIPE, SIG_IGN);
  if (options.unprivileged && !canChangeUser()) {
    throw std::logic_error("an unprivileged run needs a test process running as root");
  }
  char dirName[] = "/tmp/fcsens-e2e-XXXXXX";
  if (mkdtemp(dirName) == nullptr) fail("mkdtemp");
  directory_ = dirName;
  try {
    start(options);
  } catch (...) {
    finish();
    std::error_code ec;
    std::filesystem::remove_all(directory_, ec);
    throw;
  }
}

void Session::start(const RunOptions& options) {
  if (chmod(directory_.c_str(), 0755) != 0) fail("chmod " + directory_);
  createTable(tablePath(), options.table);
  tableBefore_ = snapshot(tablePath());

  ChildPlan plan;
  if (!options.program.empty()) plan.binary = options.program.c_str();
  std::vector<char*> argv{const_cast<char*>(plan.binary)};
  for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  plan.argv = argv.data();
  plan.directory = directory_.c_str();
  plan.unprivileged = options.unprivileged;
  const bool limitAtFirstWrite = options.openFileLimit && options.openFileLimitFrom == LimitFrom::FirstOutput;
  if (!limitAtFirstWrite) plan.openFileLimit = options.openFileLimit;
  if (limitAtFirstWrite && (options.output.kind != OutputKind::Pipe || options.output.closeReaderAfter)) {
    throw std::logic_error("a limit from the first output needs standard output on a pipe that is read");
  }
  std::vector<int> childSide;
  int parentCount = 0;
  auto parentSide = [&](int fd) {
    plan.parentSide[parentCount++] = fd;
    return fd;
  };
  auto childOnly = [&](int fd) {
    childSide.push_back(fd);
    return fd;
  };

  inputKind_ = options.input.kind;
  const bool terminal = options.input.kind == InputKind::Terminal || options.output.kind == OutputKind::Terminal;
  if (terminal) {
    Terminal t = openTerminal();
    ptyMaster_ = parentSide(t.master);
    plan.terminal = childOnly(t.slave);
  }
  switch (options.input.kind) {
    case InputKind::Pipe: {
      Pipe p = makePipe();
      plan.stdinFd = childOnly(p.read);
      inFd_ = parentSide(p.write);
      break;
    }
    case InputKind::RegularFile: plan.stdinFd = childOnly(inputFile(options.input.bytes)); break;
    case InputKind::DevNull: plan.stdinFd = childOnly(openCloexec("/dev/null", O_RDONLY)); break;
    case InputKind::Terminal:
      plan.stdinFd = plan.terminal;
      inFd_ = ptyMaster_;
      break;
    case InputKind::Closed: break;
  }
  switch (options.output.kind) {
    case OutputKind::Pipe: {
      Pipe p = makePipe();
      plan.stdoutFd = childOnly(p.write);
      closeReaderAfter_ = options.output.closeReaderAfter;
      if (limitAtFirstWrite) fillerLeft_ = fillPipe(p.write);
      if (closeReaderAfter_ == std::size_t{0}) {
        // Closed before the fork: no copy of the reading end is left anywhere
        // when the program writes its first byte.
        close(p.read);
      } else {
        outFd_ = parentSide(p.read);
      }
      break;
    }
    case OutputKind::Terminal:
      plan.stdoutFd = plan.terminal;
      outFd_ = ptyMaster_;
      break;
    case OutputKind::DevFull: plan.stdoutFd = childOnly(openCloexec("/dev/full", O_WRONLY)); break;
    case OutputKind::Closed: break;
  }
  switch (options.error) {
    case ErrorKind::Pipe: {
      Pipe p = makePipe();
      plan.stderrFd = childOnly(p.write);
      errFd_ = parentSide(p.read);
      break;
    }
    case ErrorKind::SameAsOutput: plan.stderrIsStdout = true; break;
    case ErrorKind::Closed: break;
  }
  Pipe startFailure = makePipe();
  plan.startFailureFd = childOnly(startFailure.write);
  startFailureFd_ = parentSide(startFailure.read);
  Pipe status = makePipe();
  plan.statusFd = childOnly(status.write);
  statusFd_ = parentSide(status.read);

  relayPid_ = fork();
  if (relayPid_ < 0) fail("fork");
  if (relayPid_ == 0) runRelay(plan);
  for (int fd : childSide) close(fd);

  // The start-failure pipe reaches end of file once the program has been
  // exec'd, or once the relay or the program has given up.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  StartFailure failure{};
  const bool failed = readExactly(startFailureFd_, &failure, sizeof failure, deadline);
  closeFd(startFailureFd_);
  RelayReport relay{-1, 0};
  const bool relayed = readExactly(statusFd_, &relay, sizeof relay, deadline);
  if (relayed && relay.pid > 0) programPid_ = relay.pid;
  if (failed) {
    errno = failure.error;
    fail(std::string("starting ") + plan.binary + ": " + stageName(failure.stage));
  }
  if (!relayed || relay.pid < 0) {
    errno = relay.error;
    fail("forking the program");
  }

  for (int fd : {inFd_, outFd_, errFd_, statusFd_}) {
    if (fd >= 0) setNonBlocking(fd);
  }
  if (limitAtFirstWrite) lowerLimitAtFirstWrite(*options.openFileLimit);
  if (inFd_ >= 0) {
    send(options.input.bytes);
    if (options.input.kind == InputKind::Pipe && !options.input.keepOpen) closeInput();
  }
}

Session::~Session() {
  try {
    finish();
    std::error_code ec;
    std::filesystem::remove_all(directory_, ec);
  } catch (...) {
    // A destructor reports nothing: the test has already seen what it asserts.
  }
}

std::string Session::tablePath() const { return directory_ + "/" + std::string(kTableFileName); }

FileState Session::tableNow() const { return snapshot(tablePath()); }

void Session::lowerLimitAtFirstWrite(rlim_t limit) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!blockedWritingOutput(programPid_)) {
    if (Clock::now() >= deadline) throw std::runtime_error("the program never wrote on its standard output");
    usleep(1000);
  }
  const rlimit lowered = {limit, limit};
  if (prlimit(programPid_, RLIMIT_NOFILE, &lowered, nullptr) != 0) fail("prlimit");
}

void Session::send(std::string_view bytes) {
  if (inputKind_ != InputKind::Pipe && inputKind_ != InputKind::Terminal) {
    throw std::logic_error("standard input of this session is not a pipe or a terminal");
  }
  // Input for a program that no longer reads is dropped.
  if (inFd_ < 0) return;
  pendingInput_.append(bytes);
  writePending();
}

void Session::closeInput() {
  if (inputKind_ == InputKind::Terminal) throw std::logic_error("a terminal is not closed: send kTerminalEndOfFile");
  closeInputWhenWritten_ = true;
  writePending();
}

void Session::signal(int sig) {
  if (ended()) throw std::logic_error("the program has already ended");
  if (kill(programPid_, sig) != 0) fail("kill");
}

bool Session::readUntil(std::string_view text, Milliseconds timeout) {
  auto found = [&] { return out_.find(text, matchEnd_) != std::string::npos; };
  pump(Clock::now() + timeout, [&] { return found() || outFd_ < 0; });
  const std::size_t at = out_.find(text, matchEnd_);
  if (at == std::string::npos) return false;
  matchEnd_ = at + text.size();
  return true;
}

bool Session::awaitStopped(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ended()) return false;
    if (processState(programPid_) == 'T') return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // A stop shows in /proc only: look again every few milliseconds.
    pollOnce(std::min(deadline, now + Milliseconds(5)));
  }
}

Termination Session::wait(Milliseconds timeout) {
  auto done = [&] { return ended() && streamsDone(); };
  if (!pump(Clock::now() + timeout, done) && !ended()) {
    kill(programPid_, SIGKILL);
    timedOut_ = true;
    pump(Clock::now() + std::chrono::seconds(5), done);
  }
  Termination t;
  t.timedOut = timedOut_;
  if (waitStatus_ && WIFEXITED(*waitStatus_)) {
    t.exited = true;
    t.exitStatus = WEXITSTATUS(*waitStatus_);
  } else if (waitStatus_ && WIFSIGNALED(*waitStatus_)) {
    t.signal = WTERMSIG(*waitStatus_);
  }
  return t;
}

template <class Done>
bool Session::pump(Clock::time_point deadline, Done done) {
  while (!done()) {
    if (inFd_ < 0 && outFd_ < 0 && errFd_ < 0 && statusFd_ < 0) return done();
    if (Clock::now() >= deadline) return false;
    pollOnce(deadline);
  }
  return true;
}

void Session::pollOnce(Clock::time_point deadline) {
  pollfd fds[4];
  nfds_t count = 0;
  auto watch = [&](int fd, short events) {
    if (fd >= 0) fds[count++] = {fd, events, 0};
  };
  watch(inFd_ >= 0 && !pendingInput_.empty() ? inFd_ : -1, POLLOUT);
  watch(outFd_, POLLIN);
  watch(errFd_, POLLIN);
  watch(statusFd_, POLLIN);
  const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now()).count();
  const int ready = poll(fds, count, static_cast<int>(std::clamp<Milliseconds::rep>(left, 0, 60000)));
  if (ready < 0 && errno != EINTR) fail("poll");
  if (ready <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    const int fd = fds[i].fd;
    if (fds[i].events == POLLOUT && fd == inFd_) {
      writePending();
    } else if (fd == outFd_) {
      readOutput();
    } else if (fd == errFd_) {
      readErrors();
    } else if (fd == statusFd_) {
      readStatus();
    }
  }
}

void Session::readOutput() {
  char buffer[4096];
  std::size_t room = sizeof buffer;
  if (fillerLeft_ == 0 && closeReaderAfter_) room = std::min(room, *closeReaderAfter_ - out_.size());
  if (fillerLeft_ > 0) room = std::min(room, fillerLeft_);
  const ssize_t n = read(outFd_, buffer, room);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // End of file; on a terminal master, EIO once the program has let go of it.
  if (n <= 0) {
    closeOutput();
    return;
  }
  const auto got = static_cast<std::size_t>(n);
  if (fillerLeft_ > 0) {
    fillerLeft_ -= got;
    return;
  }
  out_.append(buffer, got);
  if (closeReaderAfter_ && out_.size() == *closeReaderAfter_) closeOutput();
}

void Session::readErrors() {
  char buffer[4096];
  const ssize_t n = read(errFd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {
    closeFd(errFd_);
    return;
  }
  err_.append(buffer, static_cast<std::size_t>(n));
}

void Session::writePending() {
  while (inFd_ >= 0 && !pendingInput_.empty()) {
    const ssize_t n = write(inFd_, pendingInput_.data(), pendingInput_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n < 0) {
      // The program no longer reads (EPIPE, or a hung-up terminal).
      dropInput();
      return;
    }
    pendingInput_.erase(0, static_cast<std::size_t>(n));
  }
  if (closeInputWhenWritten_ && pendingInput_.empty() && inputKind_ == InputKind::Pipe) dropInput();
}

void Session::readStatus() {
  int status = 0;
  const ssize_t n = read(statusFd_, &status, sizeof status);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  closeFd(statusFd_);
  if (n == static_cast<ssize_t>(sizeof status)) waitStatus_ = status;
  int relayStatus = 0;
  while (waitpid(relayPid_, &relayStatus, 0) < 0 && errno == EINTR) {
  }
  relayPid_ = -1;
  if (!waitStatus_) throw std::runtime_error("the program's relay ended without its status");
}

void Session::dropInput() {
  pendingInput_.clear();
  if (inFd_ != ptyMaster_) closeFd(inFd_);
  inFd_ = -1;
}

void Session::closeOutput() {
  if (outFd_ == ptyMaster_) {
    // The master stays open until the session ends: closing it would hang up
    // the terminal under the program and its relay.
    outFd_ = -1;
  } else {
    closeFd(outFd_);
  }
}

// Ends the program if it still runs, reaps the relay and closes every
// descriptor of the session.
void Session::finish() {
  if (programPid_ > 0 && !ended() && statusFd_ >= 0) {
    setNonBlocking(statusFd_);
    kill(programPid_, SIGKILL);
    pump(Clock::now() + std::chrono::seconds(5), [&] { return ended(); });
  }
  if (relayPid_ > 0) {
    kill(relayPid_, SIGKILL);
    int status = 0;
    while (waitpid(relayPid_, &status, 0) < 0 && errno == EINTR) {
    }
    relayPid_ = -1;
  }
  if (inFd_ != ptyMaster_) closeFd(inFd_);
  if (outFd_ != ptyMaster_) closeFd(outFd_);
  inFd_ = outFd_ = -1;
  closeFd(errFd_);
  closeFd(statusFd_);
  closeFd(startFailureFd_);
  closeFd(ptyMaster_);
}

RunResult runProgram(const RunOptions& options) {
  Session session(options);
  RunResult result;
  result.end = session.wait(options.timeout);
  result.out = session.output();
  result.err = session.errors();
  result.tableBefore = session.tableBefore();
  result.tableAfter = session.tableNow();
  return result;
}

}  // namespace e2e
