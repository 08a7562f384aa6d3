// The calculator and fc-table read a table file alike: forms that the
// calculator's list-directed reading takes as the plain table (commas between
// the values, a sixth value on each row) give both programs the plain table's
// results, run as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "run_fc_table.h"
#include "table_files.h"

namespace fctable {
namespace {

using testing::ScratchDirectory;

// Backgrounds on both sides of the table's end (15) and of the change of
// the interpolation's order (16).
const std::vector<std::string> kBackgrounds = {"0.3", "2.2", "7", "15.5", "16.5", "100"};

struct TableForm {
  const char* name;
  std::string bytes;
};

std::vector<TableForm> forms() {
  return {{"commas between the values", testing::shippedTableWithCommas()},
          {"a sixth value on each row", testing::shippedTableWithSixthValue()}};
}

// fcsens run in `directory`, which holds its fc_tab12.dat, on the backgrounds
// piped to it.
testsupport::ChildOutcome runFcsensIn(const std::string& directory) {
  std::string input;
  for (const std::string& b : kBackgrounds) input += b + "\n";
  testsupport::ChildSetup setup;
  setup.input = {testsupport::InputFrom::Pipe, input};
  setup.directory = directory;
  return testsupport::runProgram(FCSENS_BINARY, {}, setup);
}

// fc-table's comparison of the table at `path` with computed values, with
// the path replaced by TABLE.
testing::ProgramRun accuracyOf(const std::string& path) {
  std::string backgrounds;
  for (const std::string& b : kBackgrounds) backgrounds += (backgrounds.empty() ? "" : ",") + b;
  testing::ProgramRun run = testing::runFcTable(
      {"accuracy", "--table", path, "--b", backgrounds, "--format", "json"});
  for (std::size_t at; (at = run.out.find(path)) != std::string::npos;) {
    run.out.replace(at, path.size(), "TABLE");
  }
  return run;
}

TEST(TableAgreement, BothProgramsReadTheFormsAsThePlainTable) {
  const ScratchDirectory scratch("fctable-table-agreement");
  const std::string plain = scratch.write("plain/fc_tab12.dat", testing::shippedTable());
  const testsupport::ChildOutcome fcsensPlain = runFcsensIn(scratch.path() + "/plain");
  ASSERT_TRUE(fcsensPlain.exited);
  ASSERT_EQ(fcsensPlain.status, 1) << fcsensPlain.err;
  ASSERT_NE(fcsensPlain.out.find("with 90.00%        4.049820"), std::string::npos) << fcsensPlain.out;
  const testing::ProgramRun fcTablePlain = accuracyOf(plain);
  ASSERT_EQ(fcTablePlain.exitStatus, 0) << fcTablePlain.err;

  int index = 0;
  for (const TableForm& form : forms()) {
    const std::string directory = "form" + std::to_string(index++);
    const std::string path = scratch.write(directory + "/fc_tab12.dat", form.bytes);
    const testsupport::ChildOutcome fcsens = runFcsensIn(scratch.path() + "/" + directory);
    EXPECT_TRUE(fcsens.exited) << form.name;
    EXPECT_EQ(fcsens.status, fcsensPlain.status) << form.name;
    EXPECT_EQ(fcsens.out, fcsensPlain.out) << form.name;
    EXPECT_EQ(fcsens.err, fcsensPlain.err) << form.name;

    const testing::ProgramRun fcTable = accuracyOf(path);
    EXPECT_EQ(fcTable.exitStatus, 0) << form.name << ": " << fcTable.err;
    EXPECT_EQ(fcTable.err, "") << form.name;
    EXPECT_EQ(fcTable.out, fcTablePlain.out) << form.name;
  }
}

}  // namespace
}  // namespace fctable
