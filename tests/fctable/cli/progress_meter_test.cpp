// The progress indication: only on a terminal, only after the delay, with
// the time left once it can be estimated, and erased at the end, also when
// the work ends in an error.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "child_process.h"
#include "progress_meter.h"

namespace fctable {
namespace {

// Runs `body` in a child process whose standard error is a pseudo-terminal
// and returns what it wrote there.
std::string terminalErrorOf(const std::function<void()>& body) {
  testsupport::ChildSetup setup;
  setup.error.to = testsupport::OutputTo::Terminal;
  const testsupport::ChildOutcome child = testsupport::runInChild(body, setup);
  EXPECT_TRUE(child.exited && child.status == testsupport::kBodyReturned);
  return child.terminal;
}

// A clock the test moves by hand.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  void advance(std::chrono::seconds by) { now += by; }
  ProgressClock clock() {
    return [this] { return now; };
  }
};

TEST(ProgressMeter, ShowsThePercentageAndTheTimeLeftAndErasesThem) {
  const struct {
    const char* what;
    std::chrono::milliseconds delay;
    bool finished;
    std::string expected;
  } cases[] = {
      {"work that ends before the delay", std::chrono::hours(1), true, ""},
      {"work that runs past it", std::chrono::milliseconds(0), true,
       "\rfc-table: 1% done\033[K"
       "\rfc-table: 25% done, about 3 s left\033[K"
       "\rfc-table: 50% done, about 2 s left\033[K\r\033[K"},
      {"work that ends in an error", std::chrono::milliseconds(0), false,
       "\rfc-table: 1% done\033[K"
       "\rfc-table: 25% done, about 3 s left\033[K"
       "\rfc-table: 50% done, about 2 s left\033[K\r\033[K"},
  };
  for (const auto& c : cases) {
    const std::string written = terminalErrorOf([&c] {
      FakeClock time;
      const ProgressObserver observer = terminalProgress(c.delay, time.clock());
      ASSERT_TRUE(observer);
      observer(1, 100);  // 1%: too early to tell the time left
      time.advance(std::chrono::seconds(1));
      observer(25, 100);
      observer(25, 100);  // the same line is not written again
      time.advance(std::chrono::seconds(1));
      observer(50, 100);
      if (c.finished) observer(100, 100);
    });
    EXPECT_EQ(written, c.expected) << c.what;
  }
}

TEST(ProgressMeter, TimeLeftInSecondsMinutesOrHours) {
  const struct {
    long long seconds;
    const char* text;
  } cases[] = {{0, "about 0 s left"},          {59, "about 59 s left"},
               {60, "about 1 min 0 s left"},   {3599, "about 59 min 59 s left"},
               {3600, "about 1 h 0 min left"}, {7325, "about 2 h 2 min left"}};
  for (const auto& c : cases) EXPECT_EQ(timeLeftText(std::chrono::seconds(c.seconds)), c.text);
}

}  // namespace
}  // namespace fctable
