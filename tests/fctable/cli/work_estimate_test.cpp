// The work model behind "this will take about N min": how the estimate
// orders command lines that differ in one parameter, which lines it puts
// over the announced minute, and the notice's threshold and wording.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "command_lines.h"
#include "progress_meter.h"
#include "work_estimate.h"

namespace fctable {
namespace {

using testing::parseLine;
using testing::shown;

// Parses the line as the program would and asks the model for its seconds with whatever thread
// count the line gives, unlike `oneThread` below, which forces one.
double estimateOf(const std::vector<std::string>& args) {
  return estimatedSeconds(parseLine(args));
}

// Each case pairs two lines that differ in one parameter. The second must be estimated strictly
// longer than the first, and the first above zero, so a model that ignores that parameter or
// reports no work fails.
TEST(WorkEstimate, MoreWorkIsEstimatedLonger) {
  // Both uncertainties at 20%. `with` appends these four words to the lines that need them.
  const std::vector<std::string> uncertain = {"--efficiency-uncertainty", "0.2",
                                              "--background-uncertainty", "0.2"};
  // Takes `args` by value so each case gets its own copy with `more` appended at the end. For
  // example, {"interval", "--n", "10", "--b", "3"} plus `uncertain` gives a nine-word line.
  auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // `what` names the parameter that differs and only labels failures. `less` is the line that must
  // cost less.
  const struct {
    const char* what;
    std::vector<std::string> less;
    std::vector<std::string> more;
  } cases[] = {
      {"more counts", {"interval", "--n", "0:10", "--b", "3"}, {"interval", "--n", "0:20", "--b", "3"}},
      {"a higher count", {"interval", "--n", "10", "--b", "3"}, {"interval", "--n", "100", "--b", "3"}},
      {"a higher background", {"interval", "--n", "10", "--b", "3"}, {"interval", "--n", "10", "--b", "300"}},
      {"more backgrounds", {"interval", "--n", "10", "--b", "3"}, {"interval", "--n", "10", "--b", "3,4"}},
      {"more levels", {"interval", "--n", "10", "--b", "3"}, {"interval", "--n", "10", "--b", "3", "--cl", "90,95"}},
      {"uncertainties", {"interval", "--n", "10", "--b", "3"},
       with({"interval", "--n", "10", "--b", "3"}, uncertain)},
      {"a wider uncertainty",
       with({"interval", "--n", "10", "--b", "3"}, uncertain),
       {"interval", "--n", "10", "--b", "3", "--efficiency-uncertainty", "0.2",
        "--background-uncertainty", "0.5"}},
      {"a log-normal density", with({"interval", "--n", "10", "--b", "3"}, uncertain),
       with({"interval", "--n", "10", "--b", "3", "--uncertainty-shape", "lognormal"}, uncertain)},
      {"Conrad's ordering", with({"interval", "--n", "10", "--b", "3"}, uncertain),
       with({"interval", "--n", "10", "--b", "3", "--ordering", "conrad"}, uncertain)},
      {"convention A with uncertainties",
       with({"interval", "--n", "10", "--b", "3", "--no-monotone"}, uncertain),
       with({"interval", "--n", "10", "--b", "3"}, uncertain)},
      {"convention A in averages", {"sensitivity", "--b", "3", "--plain"},
       {"sensitivity", "--b", "3", "--no-round"}},
      {"a higher background averaged", {"sensitivity", "--b", "3"}, {"sensitivity", "--b", "30"}},
      {"uncertain averages", {"sensitivity", "--b", "3"}, with({"sensitivity", "--b", "3"}, uncertain)},
      {"a plot beside the calculator's table, computed", {"sensitivity", "--b", "3"},
       {"sensitivity", "--b", "3", "--plot", "p.svg"}},
      {"the shipped table, computed", {"accuracy", "--table", "t.dat"}, {"accuracy"}},
      {"a wider coverage range", {"coverage", "--b", "3", "--cl", "0.9", "--mu", "0:10"},
       {"coverage", "--b", "3", "--cl", "0.9", "--mu", "0:100"}},
      {"an uncertain coverage", {"coverage", "--b", "3", "--cl", "0.9"},
       with({"coverage", "--b", "3", "--cl", "0.9"}, uncertain)},
      {"more regions", {"belt", "--b", "3", "--cl", "0.9", "--mu", "0:1"},
       {"belt", "--b", "3", "--cl", "0.9", "--mu", "0:2"}},
      {"more measured values", {"interval", "--x", "0:1"}, {"interval", "--x", "0:2"}},
      {"more Gaussian means", {"coverage", "--gaussian", "--cl", "0.9", "--mu", "0:1"},
       {"coverage", "--gaussian", "--cl", "0.9", "--mu", "0:2"}},
  };
  // On one thread, so that only the work differs.
  auto oneThread = [](const std::vector<std::string>& args) {
    // Setting `threads` after parsing overrides any -j or default, so spreading work over threads
    // cannot hide or fake a difference in work.
    Options options = parseLine(args);
    options.threads = 1;
    return estimatedSeconds(options);
  };
  for (const auto& c : cases) {
    const double less = oneThread(c.less);
    const double more = oneThread(c.more);
    EXPECT_GT(less, 0.0) << c.what << ": " << shown(c.less);
    // Strict: equal estimates fail, because the extra work must show in the number.
    EXPECT_LT(less, more) << c.what << ": " << shown(c.less) << "against " << shown(c.more);
  }
}

// The thread count may shorten an estimate only for work that can run in parallel.
TEST(WorkEstimate, WorkerThreadsShareOnlyWhatRunsAtOnce) {
  // Many intervals run side by side; one interval runs on one thread.
  const double many = estimateOf({"interval", "--n", "0:100", "--b", "3", "-j", "1"});
  // The 101 counts of 0:100 give intervals that can run side by side, so two threads must be
  // estimated shorter than one. 256 threads may hit a floor but must never be slower than two.
  EXPECT_LT(estimateOf({"interval", "--n", "0:100", "--b", "3", "-j", "2"}), many);
  EXPECT_LE(estimateOf({"interval", "--n", "0:100", "--b", "3", "-j", "256"}),
            estimateOf({"interval", "--n", "0:100", "--b", "3", "-j", "2"}));
  // One count with an uncertainty is a single interval, which runs on one thread, so a second
  // worker thread must leave the estimate exactly equal.
  const std::vector<std::string> one = {"interval", "--n", "3", "--b", "3",
                                        "--efficiency-uncertainty", "0.2"};
  std::vector<std::string> oneOnTwo = one;
  oneOnTwo.insert(oneOnTwo.end(), {"-j", "2"});
  std::vector<std::string> oneOnOne = one;
  oneOnOne.insert(oneOnOne.end(), {"-j", "1"});
  EXPECT_EQ(estimateOf(oneOnTwo), estimateOf(oneOnOne));
}

// These lines pin the model's scale: the long lines must be announced and the short ones must stay
// silent.
TEST(WorkEstimate, LongCommandsAreOverTheAnnouncedMinuteAndShortOnesUnder) {
  // Turned into a plain number so it compares with `estimatedSeconds`. The notice test below
  // implies the threshold is 60 seconds.
  const double minute = static_cast<double>(kAnnouncedWork.count());
  const std::vector<std::string> longLines[] = {
      {"interval", "--n", "3", "--b", "3", "--efficiency-uncertainty", "1",
       "--background-uncertainty", "1", "--uncertainty-shape", "lognormal", "--ordering", "conrad"},
      {"coverage", "--b", "1000", "--cl", "0.99", "--efficiency-uncertainty", "0.3",
       "--background-uncertainty", "0.3"},
      {"sensitivity", "--b", "0:1000:0.01", "--cl", "68.27,90,95,99", "-j", "1"},
  };
  // The sensitivity line is held to one thread with -j 1 so its many backgrounds cannot be divided
  // over cores to get under the minute.
  for (const auto& line : longLines) EXPECT_GT(estimateOf(line), minute) << shown(line);
  // The README's examples, the default table and the accuracy report.
  const std::vector<std::string> shortLines[] = {
      {},
      {"interval", "--n", "0:6", "--b", "3,3.5", "--cl", "90"},
      {"sensitivity", "--b", "2.2,3", "--cl", "90%"},
      {"belt", "--b", "3", "--cl", "90%", "--mu", "0.5,2,5"},
      {"coverage", "--b", "3", "--cl", "90%", "--mu", "0:3:0.5"},
      {"interval", "--n", "0:2", "--b", "3", "--efficiency-uncertainty", "20%",
       "--background-uncertainty", "20%"},
      {"interval", "--x", "-2,0,1,3", "--cl", "90"},
      {"sensitivity", "--b", "0:30", "--plot", "p.png"},
      {"accuracy", "-j", "1"},
  };
  // The empty line is the default table. Each of these must stay under the minute so that none of
  // them prints the notice.
  for (const auto& line : shortLines) EXPECT_LT(estimateOf(line), minute) << shown(line);
}

// Here e mu + b reaches 1000 × 3000 + 1000, above the belt. The estimate must be exactly zero
// rather than the cost of work that never runs.
TEST(WorkEstimate, ACoverageBeyondTheBeltIsRefusedAtOnce) {
  // e mu + b above the belt's largest mean: refused before any work.
  EXPECT_EQ(estimateOf({"coverage", "--b", "1000", "--cl", "0.9", "--mu", "0:3000",
                        "--efficiency", "1000", "--efficiency-uncertainty", "0.3"}),
            0.0);
}

// Minutes round to nearest: 149 s is 2.48 min, giving 2; 151 s is 2.52 min, giving 3. Exactly 60 s
// is silent, while 60.5 s is announced as 1 min. From 3600 s the notice switches to hours and
// leftover minutes, so 4800 s becomes 1 h 20 min.
TEST(LongWorkNotice, OnlyOverAMinuteAndOnlyOnATerminal) {
  // A NaN estimate must give no notice at all rather than a meaningless number of minutes.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double seconds;
    bool terminal;
    const char* notice;
  } cases[] = {
      {1.0, true, ""},
      {60.0, true, ""},
      {60.5, true, "fc-table: this will take about 1 min\n"},
      {149.0, true, "fc-table: this will take about 2 min\n"},
      {151.0, true, "fc-table: this will take about 3 min\n"},
      {3569.0, true, "fc-table: this will take about 59 min\n"},
      {3600.0, true, "fc-table: this will take about 1 h 0 min\n"},
      {4800.0, true, "fc-table: this will take about 1 h 20 min\n"},
      {3600.0, false, ""},
      {nan, true, ""},
  };
  for (const auto& c : cases) {
    // Compares a std::string with a C string, so an expected "" means the function must return an
    // empty string.
    EXPECT_EQ(longWorkNotice(c.seconds, c.terminal), c.notice)
        << c.seconds << " s, terminal " << c.terminal;
  }
}

}  // namespace
}  // namespace fctable
