// fc-table as a program: what it writes where, and its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "run_fc_table.h"
#include "table_files.h"

namespace fctable {
namespace {

using testing::ProgramRun;
using testing::runFcTable;

// A line that cannot run: exit 2, one message naming the problem and a
// pointer to --help on standard error, nothing on standard output.
TEST(CommandLine, MisuseExitsWithStatus2) {
  // `message` must appear right after "fc-table: " somewhere in standard error. Because the check
  // uses find, the rest of the text may vary.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--cl", "1.5", "--format", "csv"}, "confidence level 1.5 is outside (0, 1)"},
      {{"--backgrounds", "0:2:0.5"}, "a calculator table needs exactly 20 backgrounds, not 5"},
      {{"--cl", "0.9,0.95"}, "a calculator table needs the levels 0.6827,0.90,0.95,0.99"},
      {{"--format", "xml"}, "unknown format 'xml'"},
      {{"--limits", "--n", "3", "--cl", "0.9"}, "--limits needs --n, --b and --cl"},
      {{"--backgrounds", "1:x:1", "--format", "csv"},
       "option --backgrounds: '1:x:1' is not a number or range"},
      {{"--backgrounds", "nan", "--format", "csv"}, "option --backgrounds: 'nan' is not a number"},
      {{"--backgrounds", "-0.5", "--format", "csv"}, "background -0.5 is outside 0 to 1000"},
      {{"--backgrounds", "1e6", "--format", "csv"}, "background 1e+06 is outside 0 to 1000"},
      // The value refused is shown as given, not rounded onto the bound.
      {{"--backgrounds", "1000.0001", "--format", "csv"},
       "background 1000.0001 is outside 0 to 1000"},
      {{"--cl", "0.99999999995", "--format", "csv"},
       "confidence level 0.99999999995 is outside (0, 1)"},
      {{"--cl", "0", "--format", "csv"}, "confidence level 0 is outside (0, 1)"},
      {{"--limits", "--n", "0", "--b", "3", "--cl", "1"}, "confidence level 1 is outside (0, 1)"},
      {{"--limits", "--n", "0", "--b", "inf", "--cl", "0.9"}, "option --b: 'inf' is not a number"},
      {{"-j", "0"}, "option -j needs a whole number from 1"},
      {{"-o"}, "option -o needs a value"},
      {{"table.dat"}, "unexpected argument 'table.dat'"},
  };
  // Every case has at least one argument, so c.args[0] is always there to label a failure.
  for (const auto& c : cases) {
    const ProgramRun run = runFcTable(c.args);
    EXPECT_EQ(run.exitStatus, 2) << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
    // The prefix is part of the search, so the message must carry the program's name.
    EXPECT_NE(run.err.find(std::string("fc-table: ") + c.message), std::string::npos) << run.err;
    // Every refused line must also point the user to --help.
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
  }
}

// Help is normal output: status 0, nothing on standard error.
TEST(CommandLine, HelpDescribesEveryOption) {
  const ProgramRun run = runFcTable({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  // rfind with position 0 only matches at the start, so the text must begin with the usage line.
  EXPECT_EQ(run.out.rfind("Usage: fc-table", 0), 0U) << run.out;
  // "--b " has a trailing space so that it cannot be satisfied by --backgrounds or --b-step.
  for (const char* option : {"--output", "--backgrounds", "--cl", "--format", "--digits", "--limits",
                             "--n", "--b ", "--accuracy", "--no-monotone", "--b-step", "--no-round",
                             "--plain", "--mu-step", "--threads"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// The cases show that --name=value works like two words, that the default prints two decimals
// while --digits=3 prints three, and that --no-monotone moves the upper limit for n = 0, b = 3
// from 1.08 to 0.95.
TEST(CommandLine, LimitsOfOneCount) {
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"--limits", "--n", "0", "--b", "3", "--cl", "0.9"}, "[0.00, 1.08]\n"},
      {{"--limits", "--n=10", "--b=3", "--cl=0.9", "--digits=3"}, "[2.633, 13.500]\n"},
      {{"--limits", "--n", "0", "--b", "3", "--cl", "0.9", "--no-monotone"}, "[0.00, 0.95]\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runFcTable(c.args);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");  // no progress where standard error is no terminal
  }
}

// CSV has a header "b,<level>" and one row per background. JSON has one object per background with
// a `limits` array per level.
TEST(CommandLine, CsvAndJsonForChosenBackgrounds) {
  const ProgramRun csv =
      runFcTable({"--backgrounds", "0,2", "--cl", "0.9", "--format", "csv", "--b-step", "0.02"});
  EXPECT_EQ(csv.exitStatus, 0) << csv.err;
  EXPECT_EQ(csv.out, "b,0.9\n0,2.44\n2,3.94\n");
  const ProgramRun json = runFcTable({"--backgrounds", "0", "--cl", "0.6827", "--format", "json"});
  EXPECT_EQ(json.exitStatus, 0) << json.err;
  // find, not equality, so the JSON around this object can change without breaking the test.
  EXPECT_NE(json.out.find("{\"b\": 0, \"limits\": [1.29]}"), std::string::npos) << json.out;
}

// A write that fails is reported with exit status 1; nothing is lost in
// silence.
TEST(CommandLine, OutputThatCannotBeWrittenExitsWithStatus1) {
  // The second argument is where standard output goes. On /dev/full every write fails, so even
  // help must end with status 1 and a message.
  const ProgramRun full = runFcTable({"--help"}, "/dev/full");
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_NE(full.err.find("fc-table: cannot write standard output"), std::string::npos) << full.err;

  // The directory does not exist, so opening the output fails and the message names the path.
  const ProgramRun missing = runFcTable({"-o", "/nonexistent-dir/table.dat"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.err.find("cannot open /nonexistent-dir/table.dat"), std::string::npos)
      << missing.err;

  // Opening /dev/full succeeds but the write fails, so the message says "cannot write", not
  // "cannot open".
  const ProgramRun toFull = runFcTable({"--limits", "--n", "0", "--b", "0", "--cl", "0.9", "-o",
                                        "/dev/full"});
  EXPECT_EQ(toFull.exitStatus, 1);
  EXPECT_NE(toFull.err.find("cannot write /dev/full"), std::string::npos) << toFull.err;
}

// The result replaces what the file held, longer as that was; a line that
// is refused leaves the file alone.
TEST(CommandLine, OutputFileGetsTheResult) {
  // getpid makes the name unique per process, so concurrent runs do not share the file.
  const std::string path = ::testing::TempDir() + "fctable-limits-" + std::to_string(::getpid());
  {
    // The inner scope closes the stream so the old content is on disk before the program runs.
    std::ofstream old(path);
    old << "an older and much longer content than the result\n";
  }
  // --b and --cl are missing, so the line is refused with status 2. The file must keep its old
  // content byte for byte, so the refusal has to come before the file is opened for writing.
  const ProgramRun refused = runFcTable({"--limits", "--n", "2", "-o", path});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_EQ(testing::fileBytes(path), "an older and much longer content than the result\n");

  const ProgramRun run = runFcTable({"--limits", "--n", "2", "--b", "0", "--cl", "0.9", "-o", path});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The whole file must equal the short result, so the longer old content was truncated, not
  // partly overwritten.
  EXPECT_EQ(testing::fileBytes(path), "[0.53, 5.91]\n");
  // Deletes the temporary file so repeated runs start clean.
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fctable
