// Work estimated at over a minute is announced on a terminal before it
// starts, and Ctrl+C then leaves nothing behind; standard error that is not
// a terminal, and short work, get no notice. No test waits for the long
// work: each interrupts it once it has been announced, or has started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "table_files.h"

namespace fctable {
namespace {

constexpr char kNotice[] = "fc-table: this will take about ";
constexpr auto kPatience = std::chrono::seconds(60);

// Estimated at over an hour on one thread.
const std::vector<std::string> kLongCoverage = {
    "coverage", "--b", "1000", "--cl", "0.99", "--efficiency-uncertainty", "0.3",
    "--background-uncertainty", "0.3", "-j", "1"};

// A fresh directory holding one file with an earlier result.
struct Workplace {
  std::string directory;
  std::string file;
  std::string old = "the result of an earlier run\n";

  explicit Workplace(const std::string& name)
      : directory(::testing::TempDir() + "fctable-" + name + "-" + std::to_string(::getpid())),
        file(directory + "/coverage.txt") {
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    std::ofstream(file) << old;
  }
  ~Workplace() { std::filesystem::remove_all(directory); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

std::vector<std::string> writingTo(std::vector<std::string> args, const std::string& file) {
  args.insert(args.end(), {"-o", file});
  return args;
}

TEST(LongWorkNotice, AnnouncedOnATerminalThenCtrlCLeavesNothingBehind) {
  const Workplace place("long-work-terminal");
  testsupport::ChildSetup setup;
  setup.error.to = testsupport::OutputTo::Terminal;
  testsupport::Child child(FCTABLE_BINARY, writingTo(kLongCoverage, place.file), setup);
  const bool announced = child.readUntil(testsupport::Stream::Terminal, kNotice, kPatience) &&
                         child.readUntil(testsupport::Stream::Terminal, " min\n", kPatience);
  child.signal(announced ? SIGINT : SIGKILL);
  const testsupport::ChildEnd end = child.wait();
  const std::string& terminal = child.collected(testsupport::Stream::Terminal);
  ASSERT_TRUE(announced) << terminal;
  // One notice, at the start, in minutes or hours.
  EXPECT_EQ(terminal.find(kNotice), 0U) << terminal;
  EXPECT_EQ(terminal.find(kNotice, 1), std::string::npos) << terminal;
  ASSERT_FALSE(end.exited) << "exit status " << end.status;
  EXPECT_EQ(end.signal, SIGINT);
  EXPECT_EQ(place.entries(), std::vector<std::string>{"coverage.txt"});
  EXPECT_EQ(testing::fileBytes(place.file), place.old);
}

// The number of threads of a running process: above one once fc-table's
// workers have started, which is after any notice.
std::size_t threadsOf(pid_t pid) {
  std::size_t count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/task", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++count;
  }
  return count;
}

TEST(LongWorkNotice, NoneWhenStandardErrorIsNotATerminal) {
  const Workplace place("long-work-pipe");
  testsupport::Child child(FCTABLE_BINARY, writingTo(kLongCoverage, place.file));
  // Wait (at most kPatience) until the computation has started.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (threadsOf(child.pid()) < 2 && std::chrono::steady_clock::now() < deadline) {
    child.readUntil(testsupport::Stream::Errors, "\n", std::chrono::milliseconds(20));
  }
  const bool started = threadsOf(child.pid()) >= 2;
  child.signal(SIGINT);
  const testsupport::ChildEnd end = child.wait();
  ASSERT_TRUE(started);
  EXPECT_EQ(child.collected(testsupport::Stream::Errors), "");
  ASSERT_FALSE(end.exited) << "exit status " << end.status;
  EXPECT_EQ(end.signal, SIGINT);
  EXPECT_EQ(place.entries(), std::vector<std::string>{"coverage.txt"});
}

TEST(LongWorkNotice, NoneForShortWorkOnATerminal) {
  const std::vector<std::string> lines[] = {
      {"interval", "--n", "0:5", "--b", "3"},
      {"sensitivity", "--b", "3", "--efficiency-uncertainty", "0.2", "--plain"},
      {"interval", "--x", "0:3"},
  };
  for (const auto& line : lines) {
    testsupport::ChildSetup setup;
    setup.error.to = testsupport::OutputTo::Terminal;
    const testsupport::ChildOutcome run = testsupport::runProgram(FCTABLE_BINARY, line, setup);
    EXPECT_TRUE(run.exited && run.status == 0) << line[0];
    EXPECT_EQ(run.terminal.find(kNotice), std::string::npos) << run.terminal;
    EXPECT_FALSE(run.out.empty()) << line[0];
  }
}

}  // namespace
}  // namespace fctable
