// The child-process runner: what reaches the child's standard input, what is
// collected from its standard output, error and terminal, how its end is
// told, and the terminal, privileges and limits it runs with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "pseudo_terminal.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Child;
using testsupport::ChildEnd;
using testsupport::ChildOutcome;
using testsupport::ChildSetup;
using testsupport::InputFrom;
using testsupport::LimitFrom;
using testsupport::OutputTo;
using testsupport::runInChild;
using testsupport::runProgram;
using testsupport::Stream;

constexpr const char* kShell = "/bin/sh";

ChildOutcome runShell(const std::string& script, const ChildSetup& setup = {}) {
  return runProgram(kShell, {"-c", script}, setup);
}

// A fresh directory, removed with what it holds.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    char name[] = "/tmp/child-process-test-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = name;
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name, const std::string& contents, mode_t mode) const {
    const std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    std::filesystem::permissions(path, std::filesystem::perms(mode));
    return path;
  }

 private:
  std::string path_;
};

std::string contentsOf(const std::string& path) {
  std::ostringstream contents;
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  return contents.str();
}

ChildSetup withInput(InputFrom from, std::string bytes = "") {
  ChildSetup setup;
  setup.input = {from, std::move(bytes), false};
  return setup;
}

ChildSetup withStreams(OutputTo output, OutputTo error) {
  ChildSetup setup;
  setup.output.to = output;
  setup.error.to = error;
  return setup;
}

TEST(ChildProcess, StreamsAndEndOfAProgram) {
  // More than a pipe holds, so that input and output must flow together.
  std::string large(3 << 20, 'x');
  for (std::size_t i = 0; i < large.size(); i += 61) large[i] = '\n';
  struct Case {
    const char* what;
    std::string script;
    ChildSetup setup;
    std::string out;
    std::string err;
    std::string terminal;
    bool exited;
    int status;
    int signal;
  };
  const Case cases[] = {
      {"input bytes, both streams, exit status", "cat; printf oops >&2; exit 3", withInput(InputFrom::Pipe, "a\nb"),
       "a\nb", "oops", "", true, 3, 0},
      {"no input is /dev/null", "readlink /proc/$$/fd/0", {}, "/dev/null\n", "", "", true, 0, 0},
      {"input from a regular file", "cat; [ -f /proc/$$/fd/0 ] && echo ' regular'",
       withInput(InputFrom::File, "bytes"), "bytes regular\n", "", "", true, 0, 0},
      {"input closed", "[ -e /proc/$$/fd/0 ] || echo closed", withInput(InputFrom::Closed), "closed\n", "", "",
       true, 0, 0},
      {"input and output larger than a pipe", "cat", withInput(InputFrom::Pipe, large), large, "", "", true, 0, 0},
      {"standard error a duplicate of output", "printf a; printf b >&2; printf c",
       withStreams(OutputTo::Pipe, OutputTo::SameAsOutput), "abc", "", "", true, 0, 0},
      {"both closed", "[ -e /proc/$$/fd/1 ] || [ -e /proc/$$/fd/2 ] || exit 4",
       withStreams(OutputTo::Closed, OutputTo::Closed), "", "", "", true, 4, 0},
      {"standard error alone on the terminal", "[ -t 2 ] && printf 'on the terminal\\n' >&2; [ -t 1 ] || printf pipe",
       withStreams(OutputTo::Pipe, OutputTo::Terminal), "pipe", "", "on the terminal\n", true, 0, 0},
      {"killed by a signal", "printf before; kill -TERM $$", {}, "before", "", "", false, -1, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome = runShell(c.script, c.setup);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.terminal, c.terminal);
    EXPECT_EQ(outcome.exited, c.exited);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.signal, c.signal);
    EXPECT_FALSE(outcome.timedOut);
  }
}

// None of the runner's own descriptors reaches a program, whatever its
// streams: a pipe's end left in it would keep another end from closing.
TEST(ChildProcess, OnlyTheStandardStreamsReachAProgram) {
  // Nor does a descriptor of the test process that is not close-on-exec.
  const int inherited = open("/dev/null", O_RDONLY);
  ASSERT_GE(inherited, 0);
  for (const ChildSetup& setup : {withInput(InputFrom::Pipe), withInput(InputFrom::Terminal)}) {
    ChildSetup jobSetup = setup;
    jobSetup.foregroundJob = true;
    for (const ChildSetup& s : {setup, jobSetup}) {
      // ls, a child of the shell, lists the shell's descriptors.
      const ChildOutcome outcome = runShell("ls /proc/$$/fd", s);
      EXPECT_EQ(outcome.out, "0\n1\n2\n") << outcome.err;
    }
  }
  close(inherited);
}

TEST(ChildProcess, OutputToAnExistingFile) {
  const TemporaryDirectory directory;
  const std::string path = directory.file("output", "", 0644);
  ChildSetup setup;
  setup.output = {OutputTo::File, path, std::nullopt};
  const ChildOutcome written = runShell("echo to the file", setup);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(contentsOf(path), "to the file\n");
  EXPECT_EQ(written.status, 0);

  // A file that is not there is not created: the child cannot start.
  std::filesystem::remove(path);
  EXPECT_THROW(runShell("echo never", setup), std::system_error);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A program that cannot be executed, whichever step of its start fails, is
// reported with that step and its error, as a job or not.
TEST(ChildProcess, ProgramThatCannotBeExecuted) {
  const TemporaryDirectory directory;
  const std::string notExecutable = directory.file("data", "echo never\n", 0644);
  ChildSetup missingDirectory;
  missingDirectory.directory = directory.path() + "/missing";
  struct Case {
    std::string program;
    ChildSetup setup;
    std::string message;
  };
  const Case cases[] = {
      {"/nonexistent/program", {}, "starting /nonexistent/program: exec: No such file or directory"},
      {notExecutable, {}, "starting " + notExecutable + ": exec: Permission denied"},
      {kShell, missingDirectory, "starting /bin/sh: entering the working directory: No such file or directory"},
  };
  for (const Case& c : cases) {
    for (const bool foregroundJob : {false, true}) {
      SCOPED_TRACE(c.message + (foregroundJob ? " (as a job)" : ""));
      ChildSetup setup = c.setup;
      setup.foregroundJob = foregroundJob;
      try {
        runProgram(c.program, {"-c", "echo never"}, setup);
        ADD_FAILURE() << "started";
      } catch (const std::system_error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
}

// A signal that the test process ignores is at its default action in the
// program, so that a test cannot hide how the program would end.
TEST(ChildProcess, ProgramStartsWithDefaultSignalActions) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const ChildOutcome outcome = runShell("kill -PIPE $$; echo survived");
  std::signal(SIGPIPE, previous);
  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(outcome.out, "");
}

const std::string kCtrlD(1, testsupport::kTerminalEndOfFile);

// Standard input and output on the terminal, standard error on a pipe.
ChildSetup onTerminal(bool foregroundJob) {
  ChildSetup setup = withStreams(OutputTo::Terminal, OutputTo::Pipe);
  setup.input.from = InputFrom::Terminal;
  setup.foregroundJob = foregroundJob;
  return setup;
}

// Lines typed on the terminal reach the program as typed, with nothing
// echoed, and its output comes back byte for byte; Ctrl+D ends its input.
TEST(ChildProcess, TerminalRoundTrip) {
  const std::string script = "[ -t 0 ] && [ -t 1 ] && echo ready; read line; echo \"got:$line\"; read rest || echo eof";
  for (const bool foregroundJob : {false, true}) {
    SCOPED_TRACE(foregroundJob ? "as a job" : "as a child");
    Child child(kShell, {"-c", script}, onTerminal(foregroundJob));
    ASSERT_TRUE(child.readUntil(Stream::Terminal, "ready\n", 10s)) << child.collected(Stream::Terminal);
    child.send("hello\n");
    ASSERT_TRUE(child.readUntil(Stream::Terminal, "got:hello\n", 10s)) << child.collected(Stream::Terminal);
    child.send(kCtrlD);
    const ChildEnd end = child.wait(10s);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(child.collected(Stream::Terminal), "ready\ngot:hello\neof\n");
    EXPECT_EQ(child.collected(Stream::Errors), "");
  }
}

// As a foreground job the program is in the terminal's foreground group:
// Ctrl+C typed there interrupts it, Ctrl+Z stops it (its group is not
// orphaned) until SIGCONT.
TEST(ChildProcess, TypedSignalCharactersReachAForegroundJob) {
  {
    Child child(kShell, {"-c", "echo ready; exec cat"}, onTerminal(true));
    ASSERT_TRUE(child.readUntil(Stream::Terminal, "ready\n", 10s));
    child.send("\x03");
    const ChildEnd end = child.wait(10s);
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(end.signal, SIGINT);
  }
  {
    Child child(kShell, {"-c", "echo ready; exec cat"}, onTerminal(true));
    ASSERT_TRUE(child.readUntil(Stream::Terminal, "ready\n", 10s));
    child.send("\x1a");
    ASSERT_TRUE(child.awaitStopped(10s));
    child.signal(SIGCONT);
    child.send("after\n" + kCtrlD);
    EXPECT_EQ(child.wait(10s).status, 0);
    EXPECT_EQ(child.collected(Stream::Terminal), "ready\nafter\n");
  }
}

TEST(ChildProcess, SignalSentOnceOutputHasAppeared) {
  ChildSetup setup = withInput(InputFrom::Pipe);
  setup.input.keepOpen = true;
  Child child(kShell, {"-c", "echo started; exec cat"}, setup);
  ASSERT_TRUE(child.readUntil(Stream::Output, "started\n", 10s));
  child.signal(SIGTERM);
  const ChildEnd end = child.wait(10s);
  EXPECT_FALSE(end.timedOut);
  EXPECT_EQ(end.signal, SIGTERM);
  // Once the output has ended, text not in it is not awaited.
  EXPECT_FALSE(child.readUntil(Stream::Output, "more", 10s));
  EXPECT_THROW(child.signal(SIGTERM), std::logic_error);
}

TEST(ChildProcess, WaitKillsAChildAtItsTimeLimit) {
  ChildSetup setup = withInput(InputFrom::Pipe);
  setup.input.keepOpen = true;
  Child child(kShell, {"-c", "exec cat"}, setup);
  const ChildEnd end = child.wait(50ms);
  EXPECT_TRUE(end.timedOut);
  EXPECT_FALSE(end.exited);
  EXPECT_EQ(end.signal, SIGKILL);
}

// Run as uid and gid 65534 in a chosen directory, the program is refused a
// file that only its owner may read; run as the test process, it is not.
TEST(ChildProcess, UnprivilegedRun) {
  if (!testsupport::canChangeUser()) GTEST_SKIP() << "running under another uid needs root";
  const TemporaryDirectory directory;
  directory.file("open", "for all\n", 0644);
  directory.file("secret", "for the owner\n", 0600);
  const std::string script = "id -u; id -g; id -G; cat open; cat secret";
  ChildSetup setup;
  setup.directory = directory.path();
  const ChildOutcome owner = runShell(script, setup);
  EXPECT_EQ(owner.out, "0\n0\n0\nfor all\nfor the owner\n");
  EXPECT_EQ(owner.status, 0);

  setup.unprivileged = true;
  const ChildOutcome other = runShell(script, setup);
  EXPECT_EQ(other.out, "65534\n65534\n65534\nfor all\n");
  EXPECT_NE(other.err.find("secret: Permission denied"), std::string::npos) << other.err;
  EXPECT_EQ(other.status, 1);
}

// A limit from the start binds the dynamic loader too; one from the first
// output binds only what runs after it, and loses none of the output.
TEST(ChildProcess, ResourceLimitsFromTheStartOrTheFirstOutput) {
  struct Case {
    const char* what;
    rlim_t files;
    LimitFrom from;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {"from the start", 20, LimitFrom::Start, "first\n20\n", 0},
      {"from the start, too low for the loader", 3, LimitFrom::Start, "", 127},
      {"from the first output", 3, LimitFrom::FirstOutput, "first\n3\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildSetup setup;
    setup.limits = {{RLIMIT_NOFILE, c.files, c.from}};
    const ChildOutcome outcome = runShell("echo first; ulimit -n", setup);
    EXPECT_EQ(outcome.out, c.out) << outcome.err;
    EXPECT_EQ(outcome.status, c.status);
  }
}

// Code run in a child: how it ended, what it wrote, and the input it read to
// its end (the child keeps no writing end of its own input).
TEST(ChildProcess, CodeInAChild) {
  const auto readInput = [] {
    char buffer[64];
    std::size_t total = 0;
    for (ssize_t n; (n = read(0, buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(n);
    const std::string count = std::to_string(total);
    if (write(1, count.data(), count.size()) < 0) _exit(testsupport::kSetupFailed);
  };
  const auto fileSizeLimit = [] {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const std::string text = std::to_string(limit.rlim_cur);
    if (write(2, text.data(), text.size()) < 0) _exit(testsupport::kSetupFailed);
    _exit(7);
  };
  ChildSetup limited;
  limited.limits = {{RLIMIT_FSIZE, 4096, LimitFrom::Start}};
  struct Case {
    const char* what;
    std::function<void()> body;
    ChildSetup setup;
    std::string out;
    std::string err;
    int status;
  };
  const Case cases[] = {
      {"returns", [] {}, {}, "", "", testsupport::kBodyReturned},
      {"reads its input to the end", readInput, withInput(InputFrom::Pipe, std::string(100000, 'i')), "100000", "",
       testsupport::kBodyReturned},
      {"ends itself, under a limit", fileSizeLimit, limited, "", "4096", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome = runInChild(c.body, c.setup);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
