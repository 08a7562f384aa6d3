// fc-table interrupted while it computes: the progress line is erased, the
// output file keeps what it held and no temporary file is left, and the
// program ends by the signal it got.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "table_files.h"

namespace fctable {
namespace {

struct Interrupted {
  std::string terminal;  // what the program wrote on its terminal
  int status = 0;
};

// Starts fc-table with standard error on a pseudo-terminal, waits until its
// progress line shows the time left, then sends it `signal`.
Interrupted interrupt(std::vector<std::string> args, int signal) {
  Interrupted result;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return result;
  }
  const std::string slaveName = ::ptsname(master);
  std::string program = FCTABLE_BINARY;
  std::vector<char*> argv{program.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    const int null = ::open("/dev/null", O_RDWR);
    if (slave < 0 || null < 0) ::_exit(126);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    testsupport::resetSignalsForExec();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  bool sent = false;
  char buffer[512];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 100) > 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // the program is gone and the terminal drained
      result.terminal.append(buffer, static_cast<std::size_t>(n));
    }
    if (!sent && result.terminal.find(" left") != std::string::npos) {
      ::kill(pid, signal);
      sent = true;
    }
    if (!sent && std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "no estimate of the time left: " << result.terminal;
      ::kill(pid, SIGKILL);
      sent = true;
    }
  }
  ::waitpid(pid, &result.status, 0);
  ::close(master);
  return result;
}

TEST(Interrupt, ErasesTheProgressLineAndLeavesNoPartialFile) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string directory = ::testing::TempDir() + "fctable-interrupt-" +
                                  std::to_string(::getpid()) + "-" + std::to_string(signal);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    const std::string file = directory + "/sensitivities.csv";
    const std::string old = "the result of an earlier run\n";
    std::ofstream(file) << old;

    const Interrupted run =
        interrupt({"sensitivity", "--b", "0:1000:1", "--cl", "68.27,90,95,99", "-j", "1",
                   "--format", "csv",
                   "-o", file, "--plot", directory + "/plot.svg"},
                  signal);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), signal);
    // The progress line, with the time left, and then its erasure last.
    EXPECT_NE(run.terminal.find("fc-table: "), std::string::npos) << run.terminal;
    EXPECT_NE(run.terminal.find("% done, about "), std::string::npos) << run.terminal;
    ASSERT_GE(run.terminal.size(), 4U);
    EXPECT_EQ(run.terminal.substr(run.terminal.size() - 4), "\r\033[K") << run.terminal;
    EXPECT_EQ(testing::fileBytes(file), old);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"sensitivities.csv"});
    std::filesystem::remove_all(directory);
  }
}

}  // namespace
}  // namespace fctable
