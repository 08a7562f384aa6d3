#include "progress_meter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "interrupt_cleanup.h"
#include "output_file.h"

namespace fctable {
namespace {

// Before this share of the work is done the time left is not estimated.
constexpr std::size_t kEstimateFromPercent = 2;

constexpr const char* kErase = "\r\033[K";

}  // namespace

std::string timeLeftText(std::chrono::seconds left) {
  const long long s = left.count();
  if (s < 60) return "about " + std::to_string(s) + " s left";
  if (s < 3600)
    return "about " + std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s left";
  return "about " + std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min left";
}

std::string longWorkNotice(double estimatedSeconds, bool errorsOnTerminal) {
  if (!errorsOnTerminal || !(estimatedSeconds > static_cast<double>(kAnnouncedWork.count()))) {
    return {};
  }
  const long long minutes = std::llround(std::min(estimatedSeconds, 1e9) / 60.0);
  const std::string about =
      minutes < 60 ? std::to_string(minutes) + " min"
                   : std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
  return "fc-table: this will take about " + about + "\n";
}

void announceLongWork(double estimatedSeconds) {
  writeStandardError(longWorkNotice(estimatedSeconds, ::isatty(STDERR_FILENO) == 1));
}

ProgressObserver terminalProgress(std::chrono::milliseconds delay, ProgressClock clock) {
  if (::isatty(STDERR_FILENO) != 1) return {};
  // Shared by the copies of the observer; when the last goes, also when the
  // work ends in an error, a line still shown is erased, so that an error
  // message starts on a line of its own.
  struct State {
    std::chrono::steady_clock::time_point start;
    std::string line;
    explicit State(std::chrono::steady_clock::time_point begun) : start(begun) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { erase(); }
    void erase() {
      if (line.empty()) return;
      writeStandardError(kErase);
      setProgressLineShown(false);
      line.clear();
    }
  };
  auto state = std::make_shared<State>(clock());
  return [state, delay, clock](double done, std::size_t total) {
    const double whole = static_cast<double>(total);
    if (done >= whole) {
      state->erase();
      return;
    }
    const auto elapsed = clock() - state->start;
    if (elapsed < delay) return;
    const auto percent = static_cast<std::size_t>(100.0 * done / whole);
    std::string line = "fc-table: " + std::to_string(percent) + "% done";
    if (percent >= kEstimateFromPercent) {
      const double seconds =
          std::chrono::duration<double>(elapsed).count() * (whole - done) / done;
      line += ", " + timeLeftText(std::chrono::seconds(static_cast<long long>(seconds + 0.5)));
    }
    if (line == state->line) return;
    state->line = line;
    setProgressLineShown(true);
    writeStandardError("\r" + line + "\033[K");
  };
}

}  // namespace fctable
