// interval --pairs: the rows n,b of a CSV file or of standard input, read,
// refused with their line, and answered in their order in every format.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "count_pairs.h"
#include "run_fc_table.h"

namespace fctable {
namespace {

using nlohmann::json;

TEST(CountPairs, ReadsRowsWithAHeaderCommentsBlankLinesAndSpaces) {
  const std::vector<CountPair> pairs =
      parseCountPairs("n,b\r\n# observed\n 3 , 0.5\n\n0,3.5\n3,0.5\n10,1e2", "pairs.csv");
  ASSERT_EQ(pairs.size(), 4U);
  // Each tuple holds the count n, the background b and the source line of the row, in the order
  // the rows appear.
  const std::vector<std::tuple<int, double, std::size_t>> expected{
      {3, 0.5, 3}, {0, 3.5, 5}, {3, 0.5, 6}, {10, 100.0, 7}};
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    EXPECT_EQ(std::tuple(pairs[k].n, pairs[k].b, pairs[k].line), expected[k]) << k;
  }
}

TEST(CountPairs, RefusesARowThatIsNotOneNamingItsLine) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"1,2\n3\n", "p.csv line 2: '3' is not a row n,b (a count and a background, such as 3,0.5)"},
      {"1,2,3", "p.csv line 1: '1,2,3' is not a row n,b (a count and a background, such as 3,0.5)"},
      {"0:3,1", "p.csv line 1: '0:3,1' is not a row n,b (a count and a background, such as 3,0.5)"},
      {"n,b\nn,b", "p.csv line 2: 'n,b' is not a row n,b (a count and a background, such as 3,0.5)"},
      {"2.5,1", "p.csv line 1: count 2.5 is not a whole number from 0 to 1000000; give counts "
                "such as --n 0:20"},
      {"1,-3", "p.csv line 1: background -3 is outside 0 to 1000000; give values from 0 to "
               "1000000"},
      {"# nothing\n\n", "p.csv holds no row n,b"},
  };
  for (const auto& c : cases) {
    try {
      parseCountPairs(c.text, "p.csv");
      // This is reached only if parsing did not throw.
      ADD_FAILURE() << c.text << " was read";
    } catch (const std::runtime_error& error) {
      // Only std::runtime_error is caught, so any other exception type escapes and fails the test.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// The fixture writes one CSV per test into the test temp directory, named with the process id, and
// deletes it afterwards. rows_ must list the file's data rows in the same order.
class PairsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "fctable-pairs-" + std::to_string(::getpid()) + ".csv";
    // Out of order, a background twice, a row repeated, a count with gaps.
    std::ofstream(path_) << "n,b\n5,3\n0,3.5\n12,0.5\n0,3.5\n2,3\n";
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::string path_;
  const std::vector<std::pair<int, double>> rows_{{5, 3.0}, {0, 3.5}, {12, 0.5}, {0, 3.5}, {2, 3.0}};
};

// Each row's results are those `interval --n N --b B` gives, in the rows'
// order, level by level.
TEST_F(PairsCommand, AnswersEachRowInOrderAsIntervalDoes) {
  // With two levels the command gives two results for each row: row k's results are at 2k (68.27%)
  // and 2k+1 (90%).
  const testing::ProgramRun run = testing::runFcTable(
      {"interval", "--pairs", path_, "--cl", "68.27%,90%", "--format", "json"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const json document = json::parse(run.out);
  EXPECT_EQ(document["command"], "interval");
  const json& results = document["results"];
  ASSERT_EQ(results.size(), rows_.size() * 2);
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const auto& [n, b] = rows_[k];
    // std::to_string of a double writes six decimals, for example "3.500000", which reads back as
    // the same value.
    const testing::ProgramRun one =
        testing::runFcTable({"interval", "--n", std::to_string(n), "--b",
                             std::to_string(b), "--cl", "68.27%,90%", "--format", "json"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    const json alone = json::parse(one.out)["results"];
    // The whole JSON objects are compared, so every field must agree with the single-row run.
    EXPECT_EQ(results[2 * k], alone[0]) << k;
    EXPECT_EQ(results[2 * k + 1], alone[1]) << k;
  }
}

// "-" makes --pairs read from standard input. The piped run must equal the named-file run once
// every mention of the file's path is replaced by "standard input".
TEST_F(PairsCommand, ReadsStandardInputAndWritesEveryFormat) {
  std::ifstream file(path_);
  const std::string rows((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  testsupport::ChildSetup setup;
  setup.input = {testsupport::InputFrom::Pipe, rows};
  for (const char* format : {"text", "csv", "json"}) {
    const testsupport::ChildOutcome piped = testsupport::runProgram(
        FCTABLE_BINARY, {"interval", "--pairs", "-", "--format", format}, setup);
    const testing::ProgramRun named =
        testing::runFcTable({"interval", "--pairs", path_, "--format", format});
    ASSERT_EQ(piped.status, 0) << piped.err;
    ASSERT_EQ(named.exitStatus, 0) << named.err;
    std::string expected = named.out;
    // The search restarts from the beginning each time. This ends because "standard input" does
    // not contain the path.
    for (std::size_t at; (at = expected.find(path_)) != std::string::npos;) {
      expected.replace(at, path_.size(), "standard input");
    }
    EXPECT_EQ(piped.out, expected) << format;
  }
  const testing::ProgramRun text = testing::runFcTable({"interval", "--pairs", path_});
  // The text lists the stretches of the rows whose accepted mu have gaps.
  EXPECT_NE(text.out.find("\n  line 3: b = 3.5, 90% CL, n = 0: [0.00, 0.75] [1.03, 1.06]\n"
                          "  line 5: b = 3.5, 90% CL, n = 0: [0.00, 0.75] [1.03, 1.06]\n"),
            std::string::npos)
      << text.out;
  const testing::ProgramRun csv = testing::runFcTable({"interval", "--pairs", path_, "--format", "csv"});
  // The CSV gives one line per stretch: lower and upper span all of a row's stretches, while
  // stretch, from and to describe each one. So the row n = 0, b = 3.5 yields stretches 1 and 2.
  EXPECT_NE(csv.out.find("\nb,cl,n,lower,upper,stretch,from,to\n3,0.9,5,0.00,6.99,1,0.00,6.99\n"
                         "3.5,0.9,0,0.00,1.06,1,0.00,0.75\n3.5,0.9,0,0.00,1.06,2,1.03,1.06\n"),
            std::string::npos)
      << csv.out;
}

// Options that clash with --pairs exit with 2, and files that cannot be read exit with 1. Each
// case writes nothing to standard output and writes the exact message, with its newline, to
// standard error.
TEST_F(PairsCommand, RefusesWhatCannotGoWithPairs) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"interval", "--pairs", path_, "--n", "3"}, 2,
       "fc-table: --pairs gives the counts and backgrounds: give either --pairs FILE or --n and "
       "--b\n"},
      {{"interval", "--pairs", path_, "--plot", "p.svg"}, 2,
       "fc-table: --plot draws the intervals of --n and --b, not of --pairs; give --n and --b to "
       "draw them\n"},
      {{"belt", "--pairs", path_, "--b", "3", "--cl", "90"}, 2,
       "fc-table: --pairs is not an option of belt (it is one of interval); see 'fc-table belt "
       "--help'\n"},
      {{"interval", "--pairs", "/nonexistent/pairs.csv"}, 1,
       "fc-table: cannot read /nonexistent/pairs.csv: No such file or directory\n"},
      {{"interval", "--pairs", "/"}, 1, "fc-table: cannot read /: Is a directory\n"},
  };
  for (const auto& c : cases) {
    const testing::ProgramRun run = testing::runFcTable(c.args);
    EXPECT_EQ(run.exitStatus, c.status) << c.args.back();
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace fctable
