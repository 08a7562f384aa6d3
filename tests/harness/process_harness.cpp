/*
 * Runs the program under test as a child process in a fresh temporary directory and reports how it
 * ended, what it wrote, and the table entry's state before and after the run. A Session creates
 * the directory, lays the table entry from TableSetup, snapshots it, then starts the child with a
 * ChildSetup translated from RunOptions. runProgram waits with a timeout, collects output and
 * errors, and takes a second snapshot. FileState equality covers kind, mode, bytes and
 * modification time to the nanosecond, so any write by the program shows as a difference.
 */
#include "process_harness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "descriptors.h"

#ifndef FCSENS_BINARY
#error "FCSENS_BINARY must name the program under test"
#endif

namespace e2e {
namespace {

using testsupport::throwSystemError;
using testsupport::writeAll;

// Every table file starts with this modification time, far in the past, so
// that any write by the program shows as a later one.
constexpr std::timespec kTableTime = {978307200, 0};  // 2001-01-01

void createTable(const std::string& path, const TableSetup& table) {
  switch (table.kind) {
    case TableKind::Absent:
      return;
    case TableKind::Directory:
      if (mkdir(path.c_str(), 0755) != 0) throwSystemError("mkdir " + path);
      return;
    case TableKind::RegularFile: {
      // O_EXCL makes an existing entry an error instead of being overwritten. The 0600 here is
      // only the creation mode; fchmod then sets the requested mode, unaffected by the umask.
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) throwSystemError("create " + path);
      writeAll(fd, table.bytes);
      // Both times are set after the bytes are written, since writing would otherwise move the
      // modification time past kTableTime.
      const std::timespec times[2] = {kTableTime, kTableTime};
      if (fchmod(fd, table.mode) != 0 || futimens(fd, times) != 0) throwSystemError("set up " + path);
      close(fd);
      return;
    }
  }
}

FileState snapshot(const std::string& path) {
  FileState state;
  struct stat st;
  // lstat does not follow a symbolic link. A missing entry yields the default-constructed state,
  // while any other failure throws.
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) throwSystemError("lstat " + path);
    return state;
  }
  // Anything that is not a directory, a symbolic link included, counts as RegularFile.
  state.kind = S_ISDIR(st.st_mode) ? TableKind::Directory : TableKind::RegularFile;
  state.mode = st.st_mode;
  state.modified = st.st_mtim;
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    // If a regular file cannot be opened, for example with mode 0, bytes stays unset, which keeps
    // it distinct from an empty file.
    if (in) {
      std::ostringstream bytes;
      bytes << in.rdbuf();
      state.bytes = bytes.str();
    }
  }
  return state;
}

// Creates the table entry in the program's directory and says what it is.
FileState prepareTable(const std::string& directory, const TableSetup& table) {
  const std::string path = directory + "/" + std::string(kTableFileName);
  createTable(path, table);
  return snapshot(path);
}

testsupport::ChildSetup childSetup(const RunOptions& options, const std::string& directory) {
  using testsupport::InputFrom;
  using testsupport::OutputTo;
  testsupport::ChildSetup setup;
  const InputSetup& input = options.input;
  switch (input.kind) {
    // Only a pipe can be left open after its bytes; a regular file and a terminal are fed the
    // bytes without that choice.
    case InputKind::Pipe: setup.input = {InputFrom::Pipe, input.bytes, input.keepOpen}; break;
    case InputKind::RegularFile: setup.input = {InputFrom::File, input.bytes, false}; break;
    case InputKind::DevNull: setup.input = {InputFrom::DevNull, "", false}; break;
    case InputKind::Terminal: setup.input = {InputFrom::Terminal, input.bytes, false}; break;
    case InputKind::Closed: setup.input = {InputFrom::Closed, "", false}; break;
  }
  switch (options.output.kind) {
    case OutputKind::Pipe: setup.output = {OutputTo::Pipe, "", options.output.closeReaderAfter}; break;
    case OutputKind::Terminal: setup.output.to = OutputTo::Terminal; break;
    // Writes to /dev/full fail with ENOSPC, so the program's output errors can be observed.
    case OutputKind::DevFull: setup.output = {OutputTo::File, "/dev/full", std::nullopt}; break;
    case OutputKind::Closed: setup.output.to = OutputTo::Closed; break;
  }
  switch (options.error) {
    case ErrorKind::Pipe: setup.error.to = OutputTo::Pipe; break;
    case ErrorKind::SameAsOutput: setup.error.to = OutputTo::SameAsOutput; break;
    case ErrorKind::Closed: setup.error.to = OutputTo::Closed; break;
  }
  setup.directory = directory;
  setup.unprivileged = options.unprivileged;
  // The open-file limit is applied only when one is given.
  if (options.openFileLimit) setup.limits = {{RLIMIT_NOFILE, *options.openFileLimit, options.openFileLimitFrom}};
  setup.foregroundJob = true;
  return setup;
}

const char* kindName(TableKind kind) {
  switch (kind) {
    case TableKind::Absent: return "absent";
    case TableKind::RegularFile: return "file";
    case TableKind::Directory: return "directory";
  }
  // Reached only for a value outside the three enumerators.
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Termination& t) {
  // The timeout prefix is followed by the actual end, for example "timed out, then killed by
  // signal 9 (...)".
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
  // Masking with 07777 drops the file-type bits, so a 0644 file prints "mode 0644". std::dec
  // restores decimal for the time.
  os << ", mode 0" << std::oct << (s.mode & 07777) << std::dec << ", modified " << s.modified.tv_sec << "."
     << s.modified.tv_nsec;
  if (s.bytes) os << ", " << s.bytes->size() << " bytes";
  return os;
}

const char* fcsensPath() { return FCSENS_BINARY; }

// Matches descriptors by device and inode, so a descriptor opened under another name for the same
// file also matches. The first match, in directory order, that has a flags line in fdinfo is
// returned, with its octal flags and position. A missing path or an unreadable /proc directory
// yields nullopt, because ec suppresses the throw.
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

Session::Directory::Directory() {
  char name[] = "/tmp/fcsens-e2e-XXXXXX";
  // mkdtemp creates the directory as 0700. Widening it to 0755 lets other users, such as an
  // unprivileged child, enter and read it.
  if (mkdtemp(name) == nullptr) throwSystemError("mkdtemp");
  path = name;
  if (chmod(name, 0755) != 0) throwSystemError(std::string("chmod ") + name);
}

Session::Directory::~Directory() {
  // Errors are ignored so that a destructor never throws, and the whole tree goes, including
  // anything the program created.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// directory_ is used here without being initialised in this list, so it must be declared before
// tableBefore_ and child_: the directory exists before the table is laid, and the table exists
// before the child starts.
Session::Session(const RunOptions& options)
    : tableBefore_(prepareTable(directory_.path, options.table)),
      output_(options.output.kind == OutputKind::Terminal ? testsupport::Stream::Terminal
                                                          : testsupport::Stream::Output),
      child_(options.program.empty() ? fcsensPath() : options.program, options.arguments,
             childSetup(options, directory_.path)) {}

Session::~Session() = default;

std::string Session::tablePath() const { return directory_.path + "/" + std::string(kTableFileName); }

FileState Session::tableNow() const { return snapshot(tablePath()); }

Termination Session::wait(Milliseconds timeout) {
  const testsupport::ChildEnd end = child_.wait(timeout);
  return {end.timedOut, end.exited, end.status, end.signal};
}

// The second snapshot is taken after the child has ended and before the Session, and with it the
// directory, is destroyed on return.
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
