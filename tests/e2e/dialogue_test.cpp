// The background dialogue end to end: the exact bytes of each turn on a
// terminal and redirected, the printed sensitivities of the shipped table,
// and the math conditions that end a turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expected_bytes.h"
#include "process_harness.h"
#include "table_fixture.h"

namespace e2e {
namespace {

RunResult runPiped(const std::string& table, const std::string& input, InputKind kind = InputKind::Pipe) {
  RunOptions options;
  options.table = {TableKind::RegularFile, table, 0644};
  options.input = {kind, input, false};
  return runProgram(options);
}

TEST(Dialogue, ShippedTableValuesRedirected) {
  for (const ShippedTurn& c : kShippedTurns) {
    RunResult r = runPiped(shippedTable(), std::string(c.background) + "\n");
    EXPECT_EQ(r.out, kBanner + kPrompt + resultRecords(false, c.results) + kPrompt + "\r\n") << c.background;
    EXPECT_EQ(r.err, kConsoleEndOfFile) << c.background;
    EXPECT_EQ(r.end, Termination::exitedWith(1)) << c.background;
  }
}

TEST(Dialogue, ThreeLinesGiveThreeTurnsOnPipesAndFiles) {
  const TurnResults at1 = {"1.820000", "3.280000", "4.050000", "5.790000"};
  const TurnResults at2 = {"2.290000", "3.940000", "4.760000", "6.690000"};
  const TurnResults at3 = {"2.620000", "4.420000", "5.360000", "7.490000"};
  const std::string expected = kBanner + kPrompt + resultRecords(false, at1) + kPrompt + resultRecords(false, at2) + kPrompt +
                               resultRecords(false, at3) + kPrompt + "\r\n";
  for (InputKind kind : {InputKind::Pipe, InputKind::RegularFile}) {
    for (const char* input : {"1\n2\n3\n", "1\r\n2\r\n3\r\n", "1\n2\n3"}) {
      RunResult r = runPiped(shippedTable(), input, kind);
      EXPECT_EQ(r.out, expected) << input;
      EXPECT_EQ(r.err, kConsoleEndOfFile) << input;
      EXPECT_EQ(r.end, Termination::exitedWith(1));
    }
  }
}

// Lines that mean the same turn as another input, redirected.
TEST(Dialogue, LinesThatReadAsAnotherBackground) {
  const struct {
    const char* input;
    const char* sameAs;
  } cases[] = {
      {"\n   \n3\n", "3\n"},  // empty and blank lines: no new prompt
      {"3 7\n", "3\n"},       // values after the first are ignored
      {"/\n", "0\n"},         // a slash keeps the background of 0.0
      {"-0\n", "0\n"},        // the square root of -0 is -0, and no error
      {"-1.0E-46\n", "0\n"},  // reads as -0
      {"2\n,\n", "2\n2\n"},   // a null value keeps the previous background
  };
  for (const auto& c : cases) {
    RunResult r = runPiped(shippedTable(), c.input);
    RunResult same = runPiped(shippedTable(), c.sameAs);
    EXPECT_EQ(r.out, same.out) << c.input;
    EXPECT_EQ(r.err, kConsoleEndOfFile) << c.input;
  }
}

// Beyond the table the interpolation is linear in sqrt(b) through the last two rows.
TEST(Dialogue, FarBeyondTheTableIsALinearExtrapolation) {
  RunResult r = runPiped(shippedTable(), "1000\n");
  const double last[4] = {5.03, 7.99, 9.54, 12.90};
  const double before[4] = {4.87, 7.75, 9.27, 12.57};
  const char* labels[4] = {"with 68.27% ", "with 90.00% ", "with 95.00% ", "with 99.00% "};
  for (int k = 0; k < 4; ++k) {
    double slope = (last[k] - before[k]) / (std::sqrt(15.0) - std::sqrt(14.0));
    double expected = last[k] + (std::sqrt(1000.0) - std::sqrt(15.0)) * slope;
    std::size_t at = r.out.find(labels[k]);
    ASSERT_NE(at, std::string::npos) << labels[k];
    double printed = std::stod(r.out.substr(at + 12, 15));
    EXPECT_NEAR(printed, expected, 1e-4 * expected) << labels[k];
  }
}

TEST(Dialogue, TerminalTurnsAndCtrlD) {
  RunOptions options;
  options.table = {TableKind::RegularFile, shippedTable(), 0644};
  options.input = {InputKind::Terminal, "", false};
  options.output.kind = OutputKind::Terminal;
  Session session(options);
  ASSERT_TRUE(session.readUntil("background : ", Milliseconds(10000))) << session.output();
  session.send("3\n");
  ASSERT_TRUE(session.readUntil("background : ", Milliseconds(10000))) << session.output();
  // An empty line prints nothing and waits for the next one.
  session.send("\n");
  session.send("2.2\n");
  ASSERT_TRUE(session.readUntil("background : ", Milliseconds(10000))) << session.output();
  session.send(std::string(1, kTerminalEndOfFile));
  EXPECT_EQ(session.wait(Milliseconds(10000)), Termination::exitedWith(1));
  const TurnResults at3 = {"2.620000", "4.420000", "5.360000", "7.490000"};
  EXPECT_EQ(session.output(), kBanner + kPrompt + resultRecords(true, at3) + kPrompt +
                                  resultRecords(true, shippedResults("2.2")) +
                                  kPrompt + "\r\n");
  EXPECT_EQ(session.errors(), kConsoleEndOfFile);
}

struct MathCase {
  const char* name;
  std::string table;
  const char* input;
  std::string report;
  bool beforeFirstPrompt;
};

TEST(Dialogue, MathConditionsEndTheRunBeforeAnyResult) {
  const std::string domain = mathErrorReport(6201, "sqrt: DOMAIN error");
  const MathCase cases[] = {
      {"typed -1", shippedTable(), "-1\n", domain, false},
      {"typed negative subnormal", shippedTable(), "-1.0E-45\n", domain, false},
      {"negative background in the table", fixtureTable("negative_background.dat"), "3\n", domain, true},
      {"equal backgrounds", fixtureTable("equal_backgrounds_rising_limits.dat"), "3\n",
       mathErrorReport(6103, "floating-point error: divide by zero"), false},
      {"equal backgrounds and limits", fixtureTable("equal_backgrounds_equal_limits.dat"), "0\n",
       mathErrorReport(6101, "floating-point error: invalid"), false},
      {"alternating 3e38 limits", fixtureTable("alternating_limits.dat"), "2\n",
       mathErrorReport(6104, "floating-point error: overflow"), false},
  };
  for (const MathCase& c : cases) {
    // Redirected, the prompt line is still open and exit processing ends it.
    RunResult r = runPiped(c.table, c.input);
    EXPECT_EQ(r.out, kBanner + (c.beforeFirstPrompt ? "" : kPrompt) + "\r\n") << c.name;
    EXPECT_EQ(r.err, c.report) << c.name;
    EXPECT_EQ(r.end, Termination::exitedWith(1)) << c.name;
    EXPECT_EQ(r.tableAfter, r.tableBefore) << c.name;
    if (c.beforeFirstPrompt) continue;
    // On a terminal the completed read has already ended the prompt line.
    RunOptions options;
    options.table = {TableKind::RegularFile, c.table, 0644};
    options.input = {InputKind::Terminal, c.input, false};
    options.output.kind = OutputKind::Terminal;
    RunResult t = runProgram(options);
    EXPECT_EQ(t.out, kBanner + kPrompt) << c.name;
    EXPECT_EQ(t.err, c.report) << c.name;
    EXPECT_EQ(t.end, Termination::exitedWith(1)) << c.name;
  }
}

TEST(Dialogue, InvalidBackgroundEndsTheRun) {
  RunResult r = runPiped(shippedTable(), "2\nabc\n");
  const TurnResults at2 = {"2.290000", "3.940000", "4.760000", "6.690000"};
  EXPECT_EQ(r.out, kBanner + kPrompt + resultRecords(false, at2) + kPrompt + "\r\n");
  EXPECT_EQ(r.err, runtimeErrorReport(6103, "READ(CON)", "expected a number, found text that is not a number"));
}

// Whatever was typed at the terminal and not read when a run ends is
// discarded with it: neither the rest of an overlong line nor lines typed
// ahead reach the shell that reads the terminal next. The shell signals the
// run's end, then reads one line, which must be the one typed afterwards.
TEST(Dialogue, LinesTypedAheadNeverReachTheShell) {
  const struct {
    const char* name;
    std::string typed;
  } cases[] = {
      {"overlong line (6407)", std::string(140, '1') + "\n" + "echo leftover\n"},
      {"not a number (6103)", "abc\necho leftover\n"},
      {"negative background (6201)", "-1\necho leftover\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", std::string(fcsensPath()) + "; echo ended; read line; echo \"after:$line\""};
    options.table = {TableKind::RegularFile, shippedTable(), 0644};
    options.input = {InputKind::Terminal, "", false};
    options.output.kind = OutputKind::Terminal;
    Session session(options);
    ASSERT_TRUE(session.readUntil("background : ", Milliseconds(10000))) << session.output();
    // One write: the tail is in the terminal's queue before the run reads.
    session.send(c.typed);
    ASSERT_TRUE(session.readUntil("ended", Milliseconds(10000))) << session.output();
    session.send("fresh\n");
    ASSERT_TRUE(session.readUntil("after:", Milliseconds(10000))) << session.output();
    EXPECT_EQ(session.wait(Milliseconds(10000)), Termination::exitedWith(0));
    const std::string& out = session.output();
    EXPECT_NE(out.find("after:fresh\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("after:"), out.find("after:fresh")) << out;
  }
}

}  // namespace
}  // namespace e2e
