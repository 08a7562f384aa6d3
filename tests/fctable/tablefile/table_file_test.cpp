// fc-table reads a table file given to it with a bound and refuses what the
// calculator cannot use in one line on standard error, with exit status 1:
// whatever the file is, it never reads forever and never waits for a writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "run_fc_table.h"
#include "table_files.h"

namespace fctable {
namespace {

using testing::ProgramRun;
using testing::ScratchDirectory;

constexpr std::size_t kMiB = std::size_t{1} << 20;

const std::string kEndOfInput =
    "end of input: another line was needed and there is none (fcsens ends with run-time error F6501)";

std::string longerThanTheBound(const std::string& path) {
  return path +
         " is not a calculator table: it is longer than 1 MiB, and its 8 header lines and 20 rows are "
         "not within its first 1 MiB, all that fc-table reads of a table file";
}

// The shipped table with its first header line made `length` bytes long.
std::string withFirstLineOf(std::size_t length) {
  const std::string shipped = testing::shippedTable();
  return std::string(length, 'h') + shipped.substr(shipped.find('\n'));
}

// A table whose last row's last value is cut by the end of the first MiB:
// reading the file up to there would make 12.90 another value.
std::string lastValueAcrossTheBound() {
  const std::string shipped = testing::shippedTable();
  const std::size_t lastValue = shipped.rfind(' ') + 1;
  const std::size_t firstLine = shipped.find('\n');
  // The 1 MiB bound falls after "12." of the last value.
  return withFirstLineOf(firstLine + kMiB - (lastValue + 3));
}

ProgramRun accuracyOf(const std::string& path) {
  return testing::runFcTable({"accuracy", "--table", path, "--b", "3"});
}

struct RefusedFile {
  const char* name;
  std::string path;
  std::string message;  // the line after "fc-table: "
};

TEST(TableFile, RefusedInOneLineWithStatus1) {
  const ScratchDirectory scratch("fctable-table-file");
  const std::string shipped = testing::shippedTable();
  const std::string fifo = scratch.path() + "/fifo.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string missing = scratch.path() + "/missing.dat";
  const std::string truncated = scratch.write("truncated.dat", shipped.substr(0, shipped.find("3.5 ")));
  const std::string nan = scratch.write(
      "nan.dat", testing::withRowsEdited(shipped, [](const std::string& row) {
        return row.starts_with("7.0 ") ? "7.0 3.65 5.90 x 9.80" : row;
      }));
  const std::string negative = testing::fixtureTablePath("negative_background.dat");
  const std::string equal = testing::fixtureTablePath("equal_backgrounds_rising_limits.dat");
  const std::string rowsBeyond = scratch.write("rows-beyond.dat", withFirstLineOf(kMiB + 10));
  const std::string acrossTheBound = scratch.write("across.dat", lastValueAcrossTheBound());
  const RefusedFile cases[] = {
      {"a missing file", missing, "cannot read " + missing + ": No such file or directory"},
      {"a directory", scratch.path(), "cannot read " + scratch.path() + ": Is a directory"},
      {"a FIFO with no writer", fifo, fifo + " is not a calculator table: it is empty"},
      {"/dev/zero", "/dev/zero", longerThanTheBound("/dev/zero")},
      {"a table cut after seven rows", truncated,
       truncated + " is not a calculator table: line 15: " + kEndOfInput},
      {"rows after a header line of 1 MiB", rowsBeyond, longerThanTheBound(rowsBeyond)},
      {"the last value across the bound", acrossTheBound, longerThanTheBound(acrossTheBound)},
      {"a value that is not a number", nan,
       nan + " is not a calculator table: line 20: expected a number, found text that is not a number "
             "(fcsens ends with run-time error F6103)"},
      {"a negative background", negative,
       negative + " is not a calculator table: row 8 has the negative background -1: sqrt: DOMAIN error "
                  "(fcsens ends with run-time error M6201)"},
      {"equal backgrounds: a zero divisor", equal,
       "the calculator's interpolation of " + equal +
           " fails at b = 3: floating-point error: divide by zero (fcsens ends with run-time error M6103)"},
  };
  for (const RefusedFile& c : cases) {
    const ProgramRun run = accuracyOf(c.path);
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, "fc-table: " + c.message + "\n") << c.name;
  }
}

// A table within the first MiB is read whatever follows it, as the
// calculator reads only its rows.
TEST(TableFile, TableWithinTheBoundOfALongerFile) {
  const ScratchDirectory scratch("fctable-table-file-long");
  const std::string shipped = testing::shippedTable();
  const std::string plain = scratch.write("plain.dat", shipped);
  const std::string followed = scratch.write("followed.dat", shipped + std::string(3 * kMiB, '\0'));
  // The last row's line end is the last byte of the first MiB.
  const std::string atTheBound =
      scratch.write("at-bound.dat", withFirstLineOf(shipped.find('\n') + kMiB - shipped.size()) + "more");
  const ProgramRun expected = accuracyOf(plain);
  ASSERT_EQ(expected.exitStatus, 0) << expected.err;
  for (const std::string& path : {followed, atTheBound}) {
    ProgramRun run = accuracyOf(path);
    EXPECT_EQ(run.exitStatus, 0) << path << ": " << run.err;
    EXPECT_EQ(run.out.substr(run.out.find('\n')), expected.out.substr(expected.out.find('\n'))) << path;
  }
}

// A file fc-table may not read: run under an unprivileged uid when the test
// runs as root, as root reads any file.
TEST(TableFile, UnreadableFile) {
  const ScratchDirectory scratch("fctable-table-file-mode");
  const std::string path = scratch.write("secret.dat", testing::shippedTable());
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  testsupport::ChildSetup setup;
  setup.unprivileged = true;
  const testsupport::ChildOutcome run =
      testsupport::runProgram(FCTABLE_BINARY, {"accuracy", "--table", path, "--b", "3"}, setup);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "fc-table: cannot read " + path + ": Permission denied\n");
}

}  // namespace
}  // namespace fctable
