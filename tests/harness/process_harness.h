// Runs the built fcsens as a child process in a fresh working directory, with
// the table file, standard streams, privileges and limits that a test chooses,
// and collects what it wrote, how it ended and what became of the table file.
//
// The program is started by the shared child-process runner (child_process.h)
// as a foreground job, the way a job-control shell starts one: it is a session
// member whose group is not orphaned, in the foreground of the pseudo-terminal
// if it has one, so that SIGTSTP stops it as it would at a console. It starts
// with every signal at its default action and none blocked; the test process
// ignores SIGPIPE while the program's input is a pipe.

#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "pseudo_terminal.h"

namespace e2e {

using testsupport::Milliseconds;

// The name under which the program looks for its table.
inline constexpr std::string_view kTableFileName = "fc_tab12.dat";

// The byte that ends the input typed on the terminal (Ctrl+D), and the uid
// and gid of an unprivileged run.
using testsupport::kTerminalEndOfFile;
using testsupport::kUnprivilegedId;

enum class TableKind {
  Absent,       // no entry of that name
  RegularFile,  // a file holding TableSetup::bytes with TableSetup::mode
  Directory,    // a directory of that name
};

struct TableSetup {
  TableKind kind = TableKind::Absent;
  std::string bytes;
  mode_t mode = 0644;  // applied exactly, whatever the umask
};

enum class InputKind {
  Pipe,         // the bytes are written, then the pipe is closed (or kept open)
  RegularFile,  // a file holding the bytes
  DevNull,
  Terminal,     // a pseudo-terminal; the bytes are typed on it
  Closed,       // descriptor 0 is not open in the program
};

struct InputSetup {
  InputKind kind = InputKind::Pipe;
  std::string bytes;
  bool keepOpen = false;  // Pipe: leave the writing end open after the bytes
};

enum class OutputKind {
  Pipe,
  Terminal,  // the same pseudo-terminal as standard input, if that is one
  DevFull,   // every write fails with ENOSPC
  Closed,    // descriptor 1 is not open in the program
};

struct OutputSetup {
  OutputKind kind = OutputKind::Pipe;
  // Pipe: the reader closes its end once it has read this many bytes (0:
  // before the program starts), so every later write fails with EPIPE.
  std::optional<std::size_t> closeReaderAfter;
};

enum class ErrorKind {
  Pipe,          // its own pipe, collected apart from standard output
  SameAsOutput,  // descriptor 2 is a duplicate of descriptor 1
  Closed,        // descriptor 2 is not open in the program
};

// When a lowered RLIMIT_NOFILE takes effect: from the start it binds the
// dynamic loader too (a limit of 3 stops the program before main()), from
// the first output the program's own code alone.
using testsupport::LimitFrom;

struct RunOptions {
  // Another build of the program to run instead of fcsens (an absolute path).
  std::string program;
  // The arguments after the program's name (fcsens itself takes none).
  std::vector<std::string> arguments;
  TableSetup table;
  InputSetup input;
  OutputSetup output;
  ErrorKind error = ErrorKind::Pipe;
  bool unprivileged = false;             // run as uid and gid 65534 (needs root)
  std::optional<rlim_t> openFileLimit;   // RLIMIT_NOFILE of the program
  LimitFrom openFileLimitFrom = LimitFrom::Start;
  Milliseconds timeout{10000};           // of a one-shot run
};

// How the program ended.
struct Termination {
  bool timedOut = false;  // killed by the harness at the time limit
  bool exited = false;
  int exitStatus = -1;    // when exited
  int signal = 0;         // the terminating signal when not exited

  static Termination exitedWith(int status) { return {false, true, status, 0}; }
  static Termination killedBy(int sig) { return {false, false, -1, sig}; }
  friend bool operator==(const Termination&, const Termination&) = default;
};
std::ostream& operator<<(std::ostream& os, const Termination& t);

// The table file's entry in the working directory at one moment.
struct FileState {
  TableKind kind = TableKind::Absent;
  mode_t mode = 0;
  std::optional<std::string> bytes;  // a regular file the test process may read
  std::timespec modified{};

  friend bool operator==(const FileState& a, const FileState& b);
};
std::ostream& operator<<(std::ostream& os, const FileState& s);

struct RunResult {
  std::string out;  // standard output (with standard error, for SameAsOutput)
  std::string err;  // standard error, when it has its own pipe
  Termination end;
  FileState tableBefore;
  FileState tableAfter;
};

// The absolute path of the fcsens build under test.
const char* fcsensPath();

// True when the test process may run the program under another uid.
using testsupport::canChangeUser;

// Runs the program to its end, or kills it at options.timeout.
RunResult runProgram(const RunOptions& options);

// An open descriptor of a running process, as /proc shows it.
struct OpenDescriptor {
  int fd = -1;
  int flags = 0;          // the open flags of fdinfo, O_ACCMODE bits included
  long long position = 0; // the file offset of fdinfo: how far it has been read
};

// The descriptor of process pid whose file is the one at path (compared
// by device and inode), if it has one open.
std::optional<OpenDescriptor> findOpenDescriptor(pid_t pid, const std::string& path);

// A running program to talk to: typed input, output awaited by content,
// signals. Every wait polls all of the program's streams together.
class Session {
 public:
  explicit Session(const RunOptions& options);
  ~Session();  // kills a program still running, removes its directory
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The program's own process (not its relay): for signals and /proc.
  pid_t pid() const { return child_.pid(); }
  const std::string& directory() const { return directory_.path; }
  std::string tablePath() const;

  // Queues bytes for standard input (the pipe, or typed on the terminal);
  // they are written while the session waits, as fast as the program takes
  // them. Once the program no longer reads, they are dropped.
  void send(std::string_view bytes) { child_.send(bytes); }
  // Closes the input pipe once the queued bytes are written. On a terminal,
  // send kTerminalEndOfFile instead.
  void closeInput() { child_.closeInput(); }
  void signal(int sig) { child_.signal(sig); }

  // Waits until standard output holds text after the end of the previous
  // match; true when it does. False when output ended without it, or at the
  // timeout.
  bool readUntil(std::string_view text, Milliseconds timeout) { return child_.readUntil(output_, text, timeout); }
  // Waits until the program is stopped by job control (state T), reading
  // its streams meanwhile; false at the timeout or once it has ended.
  bool awaitStopped(Milliseconds timeout) { return child_.awaitStopped(timeout); }
  // Waits for the program's end and the end of its output; kills it with
  // SIGKILL at the timeout and then reports timedOut.
  Termination wait(Milliseconds timeout);

  const std::string& output() const { return child_.collected(output_); }
  const std::string& errors() const { return child_.collected(testsupport::Stream::Errors); }
  bool ended() const { return child_.ended(); }
  FileState tableBefore() const { return tableBefore_; }
  FileState tableNow() const;

 private:
  // The program's working directory, removed with what it holds.
  struct Directory {
    Directory();
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    std::string path;
  };

  Directory directory_;
  FileState tableBefore_;
  // Where standard output is collected: its pipe, or the terminal.
  testsupport::Stream output_;
  testsupport::Child child_;
};

}  // namespace e2e
