// fc-table interrupted while it computes: the progress line is erased, the
// output file keeps what it held and no temporary file is left, and the
// program ends by the signal it got.
#include <gtest/gtest.h>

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
  testsupport::ChildEnd end;
};

// Starts fc-table with standard error on a pseudo-terminal, waits until its
// progress line shows the time left, then sends it `signal`.
Interrupted interrupt(const std::vector<std::string>& args, int signal) {
  testsupport::ChildSetup setup;
  setup.output = {testsupport::OutputTo::File, "/dev/null", std::nullopt};
  setup.error.to = testsupport::OutputTo::Terminal;
  testsupport::Child child(FCTABLE_BINARY, args, setup);
  if (child.readUntil(testsupport::Stream::Terminal, " left", std::chrono::seconds(90))) {
    child.signal(signal);
  } else {
    ADD_FAILURE() << "no estimate of the time left: " << child.collected(testsupport::Stream::Terminal);
    if (!child.ended()) child.signal(SIGKILL);
  }
  const testsupport::ChildEnd end = child.wait();
  return {child.collected(testsupport::Stream::Terminal), end};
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
    ASSERT_FALSE(run.end.exited) << "exit status " << run.end.status;
    EXPECT_EQ(run.end.signal, signal);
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
