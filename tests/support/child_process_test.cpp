// The child-process runner: what reaches the child's standard input, what is
// collected from its standard output and error, and how its end is told.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using testsupport::ChildOutcome;
using testsupport::ChildStreams;
using testsupport::runProgram;

constexpr const char* kShell = "/bin/sh";

TEST(ChildProcess, StreamsAndEndOfAProgram) {
  const std::string large(300000, 'x');
  struct Case {
    const char* what;
    std::string script;
    std::optional<std::string> input;
    std::string out;
    std::string err;
    bool exited;
    int status;
    int signal;
  };
  const Case cases[] = {
      {"input bytes, both streams, exit status", "cat; printf oops >&2; exit 3", "a\nb", "a\nb", "oops", true,
       3, 0},
      {"no input is /dev/null", "cat; echo end", std::nullopt, "end\n", "", true, 0, 0},
      {"input and output larger than a pipe", "cat", large, large, "", true, 0, 0},
      {"killed by a signal", "printf before; kill -TERM $$", std::nullopt, "before", "", false, -1, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome = runProgram(kShell, {"-c", c.script}, ChildStreams{c.input, std::nullopt});
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.exited, c.exited);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.signal, c.signal);
  }
}

TEST(ChildProcess, OutputToAnExistingFile) {
  char path[] = "/tmp/child-process-test-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const ChildOutcome written =
      runProgram(kShell, {"-c", "echo to the file"}, ChildStreams{std::nullopt, path});
  std::ostringstream contents;
  contents << std::ifstream(path).rdbuf();
  unlink(path);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(contents.str(), "to the file\n");
  EXPECT_EQ(written.status, 0);

  // A file that is not there is not created: the child cannot start.
  const ChildOutcome missing = runProgram(kShell, {"-c", "echo never"}, ChildStreams{std::nullopt, path});
  EXPECT_EQ(missing.status, testsupport::kSetupFailed);
  EXPECT_NE(access(path, F_OK), 0);
}

TEST(ChildProcess, ProgramThatCannotBeExecuted) {
  const ChildOutcome outcome = runProgram("/nonexistent/program", {});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, testsupport::kExecFailed);
}

// A signal that the test process ignores is at its default action in the
// program, so that a test cannot hide how the program would end.
TEST(ChildProcess, ProgramStartsWithDefaultSignalActions) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const ChildOutcome outcome = runProgram(kShell, {"-c", "kill -PIPE $$; echo survived"});
  std::signal(SIGPIPE, previous);
  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
