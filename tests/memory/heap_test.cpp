// All of fcsens's state is static: once it runs, it never allocates on the
// heap. These runs go through a build of the program that ends with SIGABRT
// at its first heap allocation (heap_guard.cpp), over long sessions and over
// every way a run ends; each must end exactly as the ordinary program does.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "expected_bytes.h"
#include "process_harness.h"
#include "table_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

const std::string kGuardMessage = "heap allocation after start-up\n";

// The guard is in force: a program that allocates in main() is stopped.
TEST(HeapGuard, StopsAProgramThatAllocates) {
  RunOptions options;
  options.program = HEAP_GUARD_PROBE;
  RunResult r = runProgram(options);
  EXPECT_EQ(r.end, Termination::killedBy(SIGABRT));
  EXPECT_EQ(r.err, kGuardMessage);
  EXPECT_EQ(r.out, "");
}

// One line of the long session and the turn it gives.
struct SessionLine {
  const char* text;
  const TurnResults* results;  // none: the line gives no turn
};

// Lines in every form the reader takes, each giving a known turn: a null
// value and a slash keep the previous background.
std::vector<SessionLine> sessionCycle() {
  return {
      {"2.2", &shippedResults("2.2")},     {"  16 ", &shippedResults("16")},
      {"16.5,", &shippedResults("16.5")},  {"", nullptr},
      {"100 7", &shippedResults("100")},   {"2*4.5", &shippedResults("4.5")},
      {",", &shippedResults("4.5")},       {"   ", nullptr},
      {"/", &shippedResults("4.5")},       {"0", &shippedResults("0")},
      {"-0", &shippedResults("0")},        {"1e-50", &shippedResults("0")},
      {"0.22D1", &shippedResults("2.2")},  {"1000E-1/", &shippedResults("100")},
  };
}

struct PipedSession {
  std::string input;
  std::string output;
  int turns = 0;
};

// A piped session of at least `turns` turns and its exact output.
PipedSession pipedSession(int turns) {
  const std::vector<SessionLine> cycle = sessionCycle();
  PipedSession s;
  s.output = kBanner;
  while (s.turns < turns) {
    for (const SessionLine& line : cycle) {
      s.input += std::string(line.text) + "\n";
      if (line.results == nullptr) continue;
      s.output += kPrompt + resultRecords(false, *line.results);
      ++s.turns;
    }
  }
  s.output += kPrompt + std::string(kCrLf);
  return s;
}

TableSetup tableFile(std::string bytes) { return {TableKind::RegularFile, std::move(bytes), 0644}; }

TEST(NoHeapAllocation, LongPipedSession) {
  const PipedSession session = pipedSession(100000);
  RunOptions options;
  options.program = HEAP_GUARDED_FCSENS;
  options.table = tableFile(shippedTable());
  options.input = {InputKind::Pipe, session.input, false};
  options.timeout = 120s;
  RunResult r = runProgram(options);
  EXPECT_EQ(r.end, Termination::exitedWith(1)) << r.err;
  EXPECT_EQ(r.err, kConsoleEndOfFile);
  EXPECT_EQ(r.out.size(), session.output.size());
  EXPECT_TRUE(r.out == session.output) << "the output differs from the expected turns";
}

TEST(NoHeapAllocation, TypedSessionOnATerminal) {
  RunOptions options;
  options.program = HEAP_GUARDED_FCSENS;
  options.table = tableFile(shippedTable());
  options.input = {InputKind::Terminal, "", false};
  options.output.kind = OutputKind::Terminal;
  Session session(options);
  std::string expected = kBanner + kPrompt;
  ASSERT_TRUE(session.readUntil(expected, 10s)) << session.output();
  for (int i = 0; i < 200; ++i) {
    const ShippedTurn& turn = kShippedTurns[static_cast<std::size_t>(i) % std::size(kShippedTurns)];
    session.send(std::string(turn.background) + "\n");
    expected += resultRecords(true, turn.results) + kPrompt;
    ASSERT_TRUE(session.readUntil(resultRecords(true, turn.results) + kPrompt, 10s))
        << "turn " << i << "\nerrors: " << session.errors();
  }
  session.send(std::string(1, kTerminalEndOfFile));
  EXPECT_EQ(session.wait(10s), Termination::exitedWith(1)) << session.errors();
  EXPECT_EQ(session.output(), expected + std::string(kCrLf));
  EXPECT_EQ(session.errors(), kConsoleEndOfFile);
}

// Every way a run ends goes through the report and the exit processing
// without allocating.
TEST(NoHeapAllocation, EveryEndingOfARun) {
  const std::string prompt = kBanner + kPrompt;
  const struct {
    const char* name;
    TableSetup table;
    std::string input;
    OutputKind output;
    std::string out;
    std::string err;
  } cases[] = {
      {"no table", TableSetup{}, "2.2\n", OutputKind::Pipe, kBanner + std::string(kCrLf),
       kTableNotFound},
      {"table cut short", tableFile(shippedTable().substr(0, 400)), "2.2\n",
       OutputKind::Pipe, kBanner + std::string(kCrLf), kTableEndOfFile},
      {"negative background", tableFile(shippedTable()), "-1\n", OutputKind::Pipe,
       prompt + std::string(kCrLf), mathErrorReport(6201, "sqrt: DOMAIN error")},
      {"equal backgrounds", tableFile(fixtureTable("equal_backgrounds_rising_limits.dat")),
       "3\n", OutputKind::Pipe, prompt + std::string(kCrLf),
       mathErrorReport(6103, "floating-point error: divide by zero")},
      {"not a number", tableFile(shippedTable()), "abc\n", OutputKind::Pipe,
       prompt + std::string(kCrLf), kConsoleNotANumber},
      {"full output", tableFile(shippedTable()), "2.2\n", OutputKind::DevFull, "",
       kConsoleFull},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.program = HEAP_GUARDED_FCSENS;
    options.table = c.table;
    options.input = {InputKind::Pipe, c.input, false};
    options.output.kind = c.output;
    RunResult r = runProgram(options);
    EXPECT_EQ(r.end, Termination::exitedWith(1)) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

}  // namespace
}  // namespace e2e
