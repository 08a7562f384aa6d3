// Runs a program, or a piece of code, in a child process with the standard
// streams, working directory, privileges and limits that a test chooses:
// bytes on a pipe, a file or a pseudo-terminal of its own as standard input,
// standard output and error collected, on the terminal or into a file. A test
// may talk to the running child (typed input, output awaited by content,
// signals) or run it to its end and collect what it wrote and how it ended.
//
// No child reads the test runner's own standard input: unless a test chooses
// otherwise, a child reads /dev/null.
//
// As a foreground job, the child is started the way a job-control shell
// starts one: a relay process makes a new session (taking the
// pseudo-terminal, if any, as its controlling terminal) and forks the child
// into a process group of its own, the foreground group of that terminal. So
// the child is a session member whose group is not orphaned: Ctrl+C typed on
// the terminal interrupts it, and SIGTSTP stops it as it would at a console.
// The relay only waits for the child and passes its wait status back.
//
// A program starts with every signal at its default action and none blocked;
// a piece of code runs with the signal actions of the test process. While a
// child's standard input is a pipe, the test process ignores SIGPIPE: a write
// to a child that has gone must not kill the test.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Milliseconds = std::chrono::milliseconds;

// Exit status of a child whose code returned instead of ending the process,
// and of one that could not be set up (the test process is told why).
inline constexpr int kBodyReturned = 99;
inline constexpr int kSetupFailed = 100;

// The uid and gid of an unprivileged run.
inline constexpr uid_t kUnprivilegedId = 65534;

// True when the test process may run a child under another uid.
bool canChangeUser();

enum class InputFrom {
  DevNull,
  Pipe,      // the bytes are written, then the pipe is closed unless kept open
  File,      // a regular file holding the bytes, with no name left
  Terminal,  // the pseudo-terminal; the bytes are typed on it
  Closed,    // descriptor 0 is not open in the child
};

struct InputSetup {
  InputFrom from = InputFrom::DevNull;
  std::string bytes;
  bool keepOpen = false;  // Pipe: leave the writing end open for Child::send
};

enum class OutputTo {
  Pipe,          // collected
  Terminal,      // the pseudo-terminal, collected from its master
  File,          // an existing file (never created or truncated) opened for writing
  Closed,        // the descriptor is not open in the child
  SameAsOutput,  // standard error only: a duplicate of descriptor 1
};

struct OutputSetup {
  OutputTo to = OutputTo::Pipe;
  std::string path;  // File
  // Pipe: the reader closes its end once it has read this many bytes (0:
  // before the child starts), so every later write fails with EPIPE.
  std::optional<std::size_t> closeReaderAfter;
};

// When a resource limit takes effect. From the start it binds everything the
// child runs, the dynamic loader of a program too (which needs a descriptor
// above 2 for each shared library). From the first output it binds the
// program's own code alone: standard output (a pipe) is filled up before the
// start, the runner waits until the child is blocked writing to it, sets the
// limit with prlimit, and only then reads (and drops) its filler.
enum class LimitFrom { Start, FirstOutput };

struct ResourceLimit {
  int resource = RLIMIT_NOFILE;  // soft and hard limit alike
  rlim_t value = RLIM_INFINITY;
  LimitFrom from = LimitFrom::Start;
};

struct ChildSetup {
  InputSetup input;
  OutputSetup output;
  OutputSetup error;
  std::string directory;               // the working directory; empty: the test's own
  bool unprivileged = false;           // run as uid and gid kUnprivilegedId (needs root)
  std::vector<ResourceLimit> limits;
  bool foregroundJob = false;          // a session of its own, see above
};

// What is collected from a child.
enum class Stream { Output, Errors, Terminal };

// How a child ended.
struct ChildEnd {
  bool timedOut = false;  // killed with SIGKILL at the time limit of a wait
  bool exited = false;    // false: killed by a signal
  int status = -1;        // the exit status when exited
  int signal = 0;         // the signal that ended it when not exited
};

struct ChildOutcome : ChildEnd {
  std::string out;       // everything written on a collected standard output
  std::string err;       // everything written on a collected standard error
  std::string terminal;  // everything written on the pseudo-terminal
};

// A running child. Every wait polls all of its streams together, and writes
// the input queued for it as fast as it takes it.
class Child {
 public:
  // Starts the program at path with these arguments (argv[0] is path).
  Child(const std::string& path, const std::vector<std::string>& arguments, const ChildSetup& setup = {});
  // Runs body in the child, which then exits with kBodyReturned unless body
  // ended it.
  explicit Child(const std::function<void()>& body, const ChildSetup& setup = {});
  // Both throw std::system_error when the child cannot be started (saying
  // which step failed), std::logic_error for a setup that cannot be met.

  ~Child();  // kills a child still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The child's own process (not its relay): for signals and /proc.
  pid_t pid() const { return pid_; }

  // Queues bytes for standard input (the pipe, or typed on the terminal).
  // Once the child no longer reads, they are dropped.
  void send(std::string_view bytes);
  // Closes the input pipe once the queued bytes are written. On a terminal,
  // send kTerminalEndOfFile instead.
  void closeInput();
  void signal(int sig);

  // Waits until the stream holds text after the end of the previous match
  // in it; true when it does. False when the stream ended without it, or at
  // the timeout.
  bool readUntil(Stream stream, std::string_view text, Milliseconds timeout);
  // Waits until the child is stopped by job control (state T in /proc);
  // false at the timeout or once it has ended.
  bool awaitStopped(Milliseconds timeout);
  // Waits for the child's end and the end of every collected stream.
  ChildEnd wait();
  // The same, killing the child with SIGKILL at the timeout.
  ChildEnd wait(Milliseconds timeout);

  const std::string& collected(Stream stream) const;
  bool ended() const { return waitStatus_.has_value(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Collector {
    int fd = -1;
    std::string bytes;
    std::size_t matchEnd = 0;
    std::optional<std::size_t> closeAfter;
    std::size_t fillerLeft = 0;  // bytes put in the pipe by the runner
  };

  void start(char* const* argv, const std::function<void()>* body, const ChildSetup& setup);
  void lowerLimitsAtFirstOutput(const std::vector<ResourceLimit>& limits);
  ChildEnd waitUntil(Clock::time_point deadline);
  template <class Done>
  bool pump(Clock::time_point deadline, Done done);
  void pollOnce(Clock::time_point deadline);
  void readStream(Collector& stream);
  void closeStream(Collector& stream);
  void writePending();
  void dropInput();
  void readEnd();
  bool streamsDone() const;
  void finish();

  pid_t forkedPid_ = -1;  // the relay, or the child itself
  pid_t pid_ = -1;
  bool relayed_ = false;
  int endFd_ = -1;  // readable once the child has ended: the relay's status pipe, or a pidfd
  int ptyMaster_ = -1;
  int inFd_ = -1;   // where input is written: a pipe or the terminal's master
  InputFrom inputFrom_ = InputFrom::DevNull;
  bool closeInputWhenWritten_ = false;
  std::string pendingInput_;
  std::array<Collector, 3> streams_;  // indexed by Stream
  std::optional<int> waitStatus_;
  bool timedOut_ = false;
};

// Runs body in a child to its end (see Child).
ChildOutcome runInChild(const std::function<void()>& body, const ChildSetup& setup = {});

// Runs the program at path to its end (see Child).
ChildOutcome runProgram(const std::string& path, const std::vector<std::string>& arguments,
                        const ChildSetup& setup = {});

}  // namespace testsupport
