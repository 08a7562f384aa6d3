// Start-up of fcsens: the banner, the connection of the table file, and the
// failures that end the run before the first answer is read.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "expected_bytes.h"
#include "process_harness.h"
#include "table_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

const Termination kExitStatus1 = Termination::exitedWith(1);

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

TableSetup tableFile(mode_t mode = 0644) { return {TableKind::RegularFile, std::string(kValidTable), mode}; }

// Skips a case that needs root when the tests do not run as root.
#define SKIP_UNLESS_USER_CAN_CHANGE(unprivileged)                                   \
  if ((unprivileged) && !canChangeUser()) {                                          \
    GTEST_SKIP() << "running under uid " << kUnprivilegedId << " needs root";        \
  }

// ---------------------------------------------------------------------------
// The banner comes first, byte for byte, whatever the standard streams are.
// Without a table the run then ends with the open failure, and the owed line
// end of the last banner record is written after the report.

struct BannerCase {
  const char* name;
  InputKind input;
  OutputKind output;
  ErrorKind error;
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
};

const BannerCase kBannerCases[] = {
    {"PipeToPipe", InputKind::Pipe, OutputKind::Pipe, ErrorKind::Pipe},
    {"TerminalToTerminal", InputKind::Terminal, OutputKind::Terminal, ErrorKind::Pipe},
    {"TerminalToPipe", InputKind::Terminal, OutputKind::Pipe, ErrorKind::Pipe},
    {"FileToTerminal", InputKind::RegularFile, OutputKind::Terminal, ErrorKind::Pipe},
    {"DevNullToTerminal", InputKind::DevNull, OutputKind::Terminal, ErrorKind::Pipe},
    {"ClosedToPipe", InputKind::Closed, OutputKind::Pipe, ErrorKind::Pipe},
    // Both streams on one device show the order: the banner's last record is
    // still open when the report begins.
    {"PipeToPipeWithReport", InputKind::Pipe, OutputKind::Pipe, ErrorKind::SameAsOutput},
    {"TerminalWithReport", InputKind::Terminal, OutputKind::Terminal, ErrorKind::SameAsOutput},
};

class BannerTest : public testing::TestWithParam<BannerCase> {};

TEST_P(BannerTest, ComesFirstAndEndsOpen) {
  const BannerCase& c = GetParam();
  RunOptions options;
  options.input.kind = c.input;
  options.output.kind = c.output;
  options.error = c.error;

  const RunResult r = runProgram(options);

  if (c.error == ErrorKind::SameAsOutput) {
    EXPECT_EQ(r.out, kBanner + kTableNotFound + std::string(kCrLf));
  } else {
    EXPECT_EQ(r.out, kBanner + std::string(kCrLf));
    EXPECT_EQ(r.err, kTableNotFound);
  }
  EXPECT_EQ(r.end, kExitStatus1);
}

INSTANTIATE_TEST_SUITE_P(Streams, BannerTest, testing::ValuesIn(kBannerCases), caseName<BannerCase>);

// ---------------------------------------------------------------------------
// A table file that cannot be connected, or not read, ends the run right
// after the banner with its report; the file itself is left as it was.

struct TableFailureCase {
  const char* name;
  TableSetup table;
  bool unprivileged;
  std::optional<rlim_t> openFileLimit;
  const std::string& report;
  friend void PrintTo(const TableFailureCase& c, std::ostream* os) { *os << c.name; }
};

const TableFailureCase kTableFailureCases[] = {
    {"Missing", {TableKind::Absent, "", 0}, false, std::nullopt, kTableNotFound},
    {"Directory", {TableKind::Directory, "", 0}, false, std::nullopt, kTableAccessDenied},
    {"DirectoryForUser", {TableKind::Directory, "", 0}, true, std::nullopt, kTableAccessDenied},
    {"NoPermissionAtAll", tableFile(0000), true, std::nullopt, kTableAccessDenied},
    // Only the three standard streams fit under the limit.
    {"NoDescriptorLeft", tableFile(), false, rlim_t{3}, kNoDescriptorLeft},
    // Connected for writing only: the first header line cannot be read.
    {"WriteOnly", tableFile(0222), true, std::nullopt, kTableReadFailure},
};

class TableFailureTest : public testing::TestWithParam<TableFailureCase> {};

TEST_P(TableFailureTest, EndsTheRunAfterTheBanner) {
  const TableFailureCase& c = GetParam();
  SKIP_UNLESS_USER_CAN_CHANGE(c.unprivileged);
  RunOptions options;
  options.table = c.table;
  options.input.bytes = "3\n";
  options.unprivileged = c.unprivileged;
  options.openFileLimit = c.openFileLimit;
  // Set once main() runs: the dynamic loader needs descriptors of its own.
  options.openFileLimitFrom = LimitFrom::FirstOutput;

  const RunResult r = runProgram(options);

  EXPECT_EQ(r.out, kBanner + std::string(kCrLf));
  EXPECT_EQ(r.err, c.report);
  EXPECT_EQ(r.end, kExitStatus1);
  EXPECT_EQ(r.tableAfter, r.tableBefore);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableFailureTest, testing::ValuesIn(kTableFailureCases), caseName<TableFailureCase>);

// ---------------------------------------------------------------------------
// The table file is connected for reading and writing when it may be, else
// for reading only; either way the run goes on to the prompt, and the file is
// never written. Seen in the running program's descriptor table while it
// waits for its answer.

struct AccessCase {
  const char* name;
  mode_t mode;
  bool unprivileged;
  int accessMode;  // O_RDWR or O_RDONLY
  friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
};

const AccessCase kAccessCases[] = {
    // The test process owns the file (or is root).
    {"Owner", 0644, false, O_RDWR},
    {"OthersMayWrite", 0666, true, O_RDWR},
    {"OthersMayOnlyRead", 0644, true, O_RDONLY},
    {"ReadOnlyFile", 0444, true, O_RDONLY},
};

class TableAccessTest : public testing::TestWithParam<AccessCase> {};

TEST_P(TableAccessTest, IsTheWidestPermitted) {
  const AccessCase& c = GetParam();
  SKIP_UNLESS_USER_CAN_CHANGE(c.unprivileged);
  RunOptions options;
  options.table = tableFile(c.mode);
  options.input.keepOpen = true;
  options.unprivileged = c.unprivileged;
  Session session(options);

  ASSERT_TRUE(session.readUntil(kBanner + kPrompt, 10s))
      << "output: " << testing::PrintToString(session.output())
      << "\nerrors: " << testing::PrintToString(session.errors());
  const std::optional<OpenDescriptor> table = findOpenDescriptor(session.pid(), session.tablePath());
  ASSERT_TRUE(table.has_value()) << "the table file is not open in the waiting program";
  EXPECT_EQ(table->flags & O_ACCMODE, c.accessMode) << "open flags 0" << std::oct << table->flags;
  EXPECT_GT(table->fd, 2) << "the table took the place of a standard stream";

  session.closeInput();
  EXPECT_EQ(session.wait(10s), kExitStatus1);
  EXPECT_EQ(session.errors(), kConsoleEndOfFile);
  EXPECT_EQ(session.tableNow(), session.tableBefore());
}

INSTANTIATE_TEST_SUITE_P(Modes, TableAccessTest, testing::ValuesIn(kAccessCases), caseName<AccessCase>);

// ---------------------------------------------------------------------------
// A standard stream closed when the program starts: the table file must not
// take its descriptor (it would be read as the console, or the prompt and the
// report would be written into it), and the run still ends with status 1.

struct ClosedStreamCase {
  const char* name;
  InputKind input;
  std::string_view inputBytes;
  OutputKind output;
  ErrorKind error;
  TableKind table;
  std::optional<std::string> out;  // nothing to compare when output is closed
  std::optional<std::string> err;  // nothing to compare when errors are closed
  friend void PrintTo(const ClosedStreamCase& c, std::ostream* os) { *os << c.name; }
};

const ClosedStreamCase kClosedStreamCases[] = {
    {"ErrorsWithoutTable", InputKind::Pipe, "", OutputKind::Pipe, ErrorKind::Closed, TableKind::Absent,
     kBanner + std::string(kCrLf), std::nullopt},
    {"ErrorsWithTable", InputKind::Pipe, "", OutputKind::Pipe, ErrorKind::Closed, TableKind::RegularFile,
     kBanner + kPrompt + std::string(kCrLf), std::nullopt},
    {"Output", InputKind::Pipe, "3\n", OutputKind::Closed, ErrorKind::Pipe, TableKind::RegularFile, std::nullopt,
     kConsoleEndOfFile},
    {"Input", InputKind::Closed, "", OutputKind::Pipe, ErrorKind::Pipe, TableKind::RegularFile,
     kBanner + kPrompt + std::string(kCrLf), kConsoleReadFailure},
};

class ClosedStreamTest : public testing::TestWithParam<ClosedStreamCase> {};

TEST_P(ClosedStreamTest, KeepsItsDescriptor) {
  const ClosedStreamCase& c = GetParam();
  RunOptions options;
  if (c.table == TableKind::RegularFile) options.table = tableFile();
  options.input.kind = c.input;
  options.input.bytes = c.inputBytes;
  options.output.kind = c.output;
  options.error = c.error;

  const RunResult r = runProgram(options);

  if (c.out) {
    EXPECT_EQ(r.out, *c.out);
  }
  if (c.err) {
    EXPECT_EQ(r.err, *c.err);
  }
  EXPECT_EQ(r.end, kExitStatus1);
  EXPECT_EQ(r.tableAfter, r.tableBefore);
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStreamTest, testing::ValuesIn(kClosedStreamCases), caseName<ClosedStreamCase>);

// ---------------------------------------------------------------------------
// Standard output that takes nothing. A full device ends the run at the
// first record; a pipe without a reader loses the records silently and the
// run goes on: the process is not killed by SIGPIPE.

struct FailingOutputCase {
  const char* name;
  OutputSetup output;
  InputKind input;
  TableKind table;
  const std::string& err;
  friend void PrintTo(const FailingOutputCase& c, std::ostream* os) { *os << c.name; }
};

const FailingOutputCase kFailingOutputCases[] = {
    {"FullWithoutTable", {OutputKind::DevFull, std::nullopt}, InputKind::Pipe, TableKind::Absent, kConsoleFull},
    {"FullWithTable", {OutputKind::DevFull, std::nullopt}, InputKind::Pipe, TableKind::RegularFile, kConsoleFull},
    // Both character devices: one console unit for both directions.
    {"FullFromTerminal", {OutputKind::DevFull, std::nullopt}, InputKind::Terminal, TableKind::RegularFile,
     kConsoleFull},
    {"NoReaderWithoutTable", {OutputKind::Pipe, std::size_t{0}}, InputKind::Pipe, TableKind::Absent,
     kTableNotFound},
    {"NoReaderWithTable", {OutputKind::Pipe, std::size_t{0}}, InputKind::Pipe, TableKind::RegularFile,
     kConsoleEndOfFile},
};

class FailingOutputTest : public testing::TestWithParam<FailingOutputCase> {};

TEST_P(FailingOutputTest, EndsAsReported) {
  const FailingOutputCase& c = GetParam();
  RunOptions options;
  if (c.table == TableKind::RegularFile) options.table = tableFile();
  options.input.kind = c.input;
  options.input.bytes = "3\n";
  options.output = c.output;

  const RunResult r = runProgram(options);

  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.end, kExitStatus1);
  EXPECT_EQ(r.tableAfter, r.tableBefore);
}

INSTANTIATE_TEST_SUITE_P(Output, FailingOutputTest, testing::ValuesIn(kFailingOutputCases), caseName<FailingOutputCase>);

// The reader goes away after the banner, while the program waits for its
// answer: the results of the answers that follow meet a pipe without reader.
TEST(FailingOutput, ReaderGoneAfterTheBanner) {
  RunOptions options;
  options.table = tableFile();
  options.input.keepOpen = true;
  options.output.closeReaderAfter = kBanner.size();
  Session session(options);

  ASSERT_TRUE(session.readUntil(kBanner, 10s)) << testing::PrintToString(session.output());
  session.send("3\n");
  session.send("4\n");
  session.closeInput();

  EXPECT_EQ(session.wait(10s), kExitStatus1);
  EXPECT_EQ(session.errors(), kConsoleEndOfFile);
  EXPECT_EQ(session.output(), kBanner);
  EXPECT_EQ(session.tableNow(), session.tableBefore());
}

}  // namespace
}  // namespace e2e
