// Faults injected around a whole run of fcsens: standard streams closed, at
// a null or full device or at a pipe whose reader goes away; table files that
// are missing, refused, malformed or far longer than needed; too few file
// descriptors; signals at the prompt. Each row gives the exact standard
// output and standard error and how the process ends, and in every row the
// table file keeps its bytes and its modification time.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "expected_bytes.h"
#include "process_harness.h"
#include "table_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// What the running program is told or asked, in order.
struct Step {
  enum class Kind {
    Await,         // standard output comes to hold text (after the previous match)
    Send,          // bytes for standard input, typed on a terminal
    CloseInput,    // the input pipe is closed
    Signal,        // a signal is sent to the program
    AwaitStopped,  // the program is stopped by job control
    InspectTable,  // the table's descriptor, while the program waits for input
  };
  Kind kind;
  std::string text;
  int signal = 0;
};

Step awaitOutput(std::string text) { return {Step::Kind::Await, std::move(text)}; }
Step send(std::string bytes) { return {Step::Kind::Send, std::move(bytes)}; }
Step closeInput() { return {Step::Kind::CloseInput, ""}; }
Step sendSignal(int sig) { return {Step::Kind::Signal, "", sig}; }
Step awaitStopped() { return {Step::Kind::AwaitStopped, ""}; }
Step inspectTable() { return {Step::Kind::InspectTable, ""}; }

struct FaultRow {
  const char* name;
  RunOptions options;
  std::vector<Step> steps;            // empty: the input is sent and closed at once
  std::optional<std::string> out;     // all of standard output; none when the test cannot see it
  std::optional<std::string> err;     // all of standard error; none when it is closed
  Termination end;
  std::optional<int> tableAccess{};   // O_RDWR or O_RDONLY, seen at InspectTable
  std::optional<long long> tableReadTo{};  // the table's file offset at InspectTable
  std::size_t garbageAfterTable = 0;  // bytes of garbage appended to the table file
  friend void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }
};

const TurnResults& kAt2_2 = shippedResults("2.2");

const std::string kBannerEnded = kBanner + std::string(kCrLf);
const std::string kAtPrompt = kBanner + kPrompt;
const std::string kPromptEnded = kAtPrompt + std::string(kCrLf);
// A run that answers 2.2 and then meets the end of its input.
std::string oneTurn(bool terminal) {
  return kAtPrompt + resultRecords(terminal, kAt2_2) + kPrompt + std::string(kCrLf);
}

const Termination kStatus1 = Termination::exitedWith(1);

TableSetup shipped(mode_t mode = 0644) { return {TableKind::RegularFile, shippedTable(), mode}; }
TableSetup tableBytes(std::string bytes) { return {TableKind::RegularFile, std::move(bytes), 0644}; }

// The shipped table with its first line removed: seven header lines.
std::string sevenHeaderLines() {
  const std::string table = shippedTable();
  return table.substr(table.find('\n') + 1);
}

// The shipped table whose last row ends after its third value.
std::string lastRowCut() {
  std::string table = shippedTable();
  table.pop_back();  // the last line end
  const std::size_t lastRow = table.rfind('\n') + 1;
  std::size_t cut = lastRow;
  for (int blanks = 0; blanks < 3; ++cut) {
    if (table[cut] == ' ') ++blanks;
  }
  return table.substr(0, cut - 1) + "\n";
}

// The shipped table with every LF replaced by CR.
std::string crOnlyLineEnds() {
  std::string table = shippedTable();
  for (char& c : table) {
    if (c == '\n') c = '\r';
  }
  return table;
}

RunOptions run(TableSetup table, InputSetup input, OutputSetup output = {}, ErrorKind error = ErrorKind::Pipe) {
  RunOptions options;
  options.table = std::move(table);
  options.input = std::move(input);
  options.output = output;
  options.error = error;
  return options;
}

RunOptions unprivileged(RunOptions options) {
  options.unprivileged = true;
  return options;
}

RunOptions descriptorLimit(RunOptions options, rlim_t limit) {
  options.openFileLimit = limit;
  // From main() on: the dynamic loader needs descriptors of its own.
  options.openFileLimitFrom = LimitFrom::FirstOutput;
  return options;
}

const InputSetup kWaitingPipe = {InputKind::Pipe, "", true};
const InputSetup kTerminalInput = {InputKind::Terminal, "", false};
const OutputSetup kTerminalOutput = {OutputKind::Terminal, std::nullopt};

// A turn typed on the terminal after the program has come back, then Ctrl+D.
std::vector<Step> resumedTurn(std::vector<Step> steps) {
  steps.push_back(sendSignal(SIGCONT));
  steps.push_back(send("2.2\n"));
  steps.push_back(awaitOutput(resultRecords(true, kAt2_2) + kPrompt));
  steps.push_back(send(std::string(1, kTerminalEndOfFile)));
  return steps;
}

std::vector<FaultRow> faultRows() {
  const std::string atPrompt = kAtPrompt;
  return {
      // Standard input.
      {"StdinClosed", run(shipped(), {InputKind::Closed, "", false}), {}, kPromptEnded, kConsoleReadFailure,
       kStatus1},
      {"StdinDevNull", run(shipped(), {InputKind::DevNull, "", false}), {}, kPromptEnded, kConsoleEndOfFile,
       kStatus1},
      // Both streams character devices: one console unit for both directions.
      {"StdinDevNullOutputTerminal", run(shipped(), {InputKind::DevNull, "", false}, kTerminalOutput), {},
       kPromptEnded, kConsoleEndOfFile, kStatus1},

      // Standard output. Closed, the records are lost and every line is
      // still read: the report is about the last one.
      {"StdoutClosed", run(shipped(), {InputKind::Pipe, "2.2\n100\nnone\n", false}, {OutputKind::Closed, {}}),
       {}, std::nullopt, kConsoleNotANumber, kStatus1},
      {"StdoutDevFull", run(shipped(), {InputKind::Pipe, "2.2\n", false}, {OutputKind::DevFull, {}}), {},
       std::nullopt, kConsoleFull, kStatus1},
      // The reader has gone before the first answer: every result record meets
      // EPIPE, and the dialogue goes on until its input ends.
      {"StdoutReaderGoneAfterBanner", run(shipped(), kWaitingPipe, {OutputKind::Pipe, kBanner.size()}),
       {awaitOutput(kBanner), send("2.2\n100\n2.2\n"), closeInput()}, kBanner, kConsoleEndOfFile, kStatus1},

      // Standard error closed: the report is lost, the exit processing runs.
      {"StderrClosed", run(shipped(), {InputKind::Pipe, "2.2\n", false}, {}, ErrorKind::Closed), {},
       oneTurn(false), std::nullopt, kStatus1},
      {"StderrClosedNoTable", run({TableKind::Absent, "", 0}, {InputKind::Pipe, "2.2\n", false}, {},
                                  ErrorKind::Closed),
       {}, kBannerEnded, std::nullopt, kStatus1},

      // The table file.
      {"TableMissing", run({TableKind::Absent, "", 0}, {InputKind::Pipe, "2.2\n", false}), {}, kBannerEnded,
       kTableNotFound, kStatus1},
      {"TableDirectory", run({TableKind::Directory, "", 0}, {InputKind::Pipe, "2.2\n", false}), {}, kBannerEnded,
       kTableAccessDenied, kStatus1},
      {"TableWriteOnly", unprivileged(run(shipped(0222), {InputKind::Pipe, "2.2\n", false})), {}, kBannerEnded,
       kTableReadFailure, kStatus1},
      {"TableReadOnly", unprivileged(run(shipped(0444), kWaitingPipe)),
       {awaitOutput(atPrompt), inspectTable(), send("2.2\n"), closeInput()}, oneTurn(false), kConsoleEndOfFile,
       kStatus1, O_RDONLY},
      {"TableSevenHeaderLines", run(tableBytes(sevenHeaderLines()), {InputKind::Pipe, "2.2\n", false}), {},
       kBannerEnded, kTableEndOfFile, kStatus1},
      {"TableLastRowCutAfterThirdValue", run(tableBytes(lastRowCut()), {InputKind::Pipe, "2.2\n", false}), {},
       kBannerEnded, kTableEndOfFile, kStatus1},
      {"TableCrOnlyLineEnds", run(tableBytes(crOnlyLineEnds()), {InputKind::Pipe, "2.2\n", false}), {},
       kBannerEnded, kTableEndOfFile, kStatus1},
      // Ten megabytes of garbage after the twentieth row: the first block of
      // 1024 bytes holds the whole table, and nothing after it is read.
      {"TableFollowedByTenMegabytesOfGarbage", run(shipped(), kWaitingPipe),
       {awaitOutput(atPrompt), inspectTable(), send("2.2\n"), closeInput()}, oneTurn(false), kConsoleEndOfFile,
       kStatus1, O_RDWR, 1024, std::size_t{10} << 20},
      {"TooFewFileDescriptors", descriptorLimit(run(shipped(), {InputKind::Pipe, "2.2\n", false}), 3), {},
       kBannerEnded, kNoDescriptorLeft, kStatus1},

      // Signals at the prompt: the default action, no report, no exit
      // processing (the prompt line stays open).
      {"SigintAtPrompt", run(shipped(), kWaitingPipe), {awaitOutput(atPrompt), sendSignal(SIGINT)}, atPrompt, "",
       Termination::killedBy(SIGINT)},
      {"SigtermAtPrompt", run(shipped(), kWaitingPipe), {awaitOutput(atPrompt), sendSignal(SIGTERM)}, atPrompt,
       "", Termination::killedBy(SIGTERM)},
      {"CtrlCTypedAtPrompt", run(shipped(), kTerminalInput, kTerminalOutput), {awaitOutput(atPrompt), send("\x03")},
       atPrompt, "", Termination::killedBy(SIGINT)},
      // Stopped and continued at the prompt on a terminal: the read goes on.
      {"SigtstpAtPrompt", run(shipped(), kTerminalInput, kTerminalOutput),
       resumedTurn({awaitOutput(atPrompt), sendSignal(SIGTSTP), awaitStopped()}), oneTurn(true),
       kConsoleEndOfFile, kStatus1},
      {"CtrlZTypedAtPrompt", run(shipped(), kTerminalInput, kTerminalOutput),
       resumedTurn({awaitOutput(atPrompt), send("\x1a"), awaitStopped()}), oneTurn(true), kConsoleEndOfFile,
       kStatus1},
  };
}

// Bytes that must never be read as a row: text, separators, a repeat count,
// Ctrl+Z, CR and bytes above 0x7F.
std::string garbage(std::size_t size) {
  const std::string pattern = "not a row, 0*5 / '' \x1a\xff\xfe\r\n";
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size) bytes += pattern;
  bytes.resize(size);
  return bytes;
}

class FaultTest : public testing::TestWithParam<FaultRow> {};

TEST_P(FaultTest, EndsAsSpecifiedAndLeavesTheTable) {
  const FaultRow& row = GetParam();
  if (row.options.unprivileged && !canChangeUser()) {
    GTEST_SKIP() << "running under uid " << kUnprivilegedId << " needs root";
  }
  RunOptions options = row.options;
  options.table.bytes += garbage(row.garbageAfterTable);
  Session session(options);
  auto seen = [&] {
    return "output: " + testing::PrintToString(session.output()) +
           "\nerrors: " + testing::PrintToString(session.errors());
  };

  for (const Step& step : row.steps) {
    switch (step.kind) {
      case Step::Kind::Await:
        ASSERT_TRUE(session.readUntil(step.text, 10s)) << "waiting for " << testing::PrintToString(step.text)
                                                       << "\n" << seen();
        break;
      case Step::Kind::Send: session.send(step.text); break;
      case Step::Kind::CloseInput: session.closeInput(); break;
      case Step::Kind::Signal: session.signal(step.signal); break;
      case Step::Kind::AwaitStopped: ASSERT_TRUE(session.awaitStopped(10s)) << "not stopped\n" << seen(); break;
      case Step::Kind::InspectTable: {
        const std::optional<OpenDescriptor> table = findOpenDescriptor(session.pid(), session.tablePath());
        ASSERT_TRUE(table.has_value()) << "the table file is not open in the waiting program";
        EXPECT_GT(table->fd, 2) << "the table took the place of a standard stream";
        if (row.tableAccess) {
          EXPECT_EQ(table->flags & O_ACCMODE, *row.tableAccess) << "open flags 0" << std::oct << table->flags;
        }
        if (row.tableReadTo) {
          EXPECT_EQ(table->position, *row.tableReadTo);
        }
        break;
      }
    }
  }

  EXPECT_EQ(session.wait(10s), row.end) << seen();
  if (row.out) {
    EXPECT_EQ(session.output(), *row.out);
  }
  if (row.err) {
    EXPECT_EQ(session.errors(), *row.err);
  }
  EXPECT_EQ(session.tableNow(), session.tableBefore());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, testing::ValuesIn(faultRows()),
                         [](const testing::TestParamInfo<FaultRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace e2e
