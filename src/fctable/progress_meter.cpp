#include "progress_meter.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace fctable {
namespace {

void writeError(const std::string& text) {
  // Progress is a courtesy: a failed write to the terminal is not an error.
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

ProgressObserver terminalProgress(std::chrono::milliseconds delay) {
  if (::isatty(STDERR_FILENO) != 1) return {};
  // Shared by the copies of the observer; when the last goes, also when the
  // work ends in an error, a line still shown is erased, so that an error
  // message starts on a line of its own.
  struct State {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool shown = false;
    int lastPercent = -1;
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      if (shown) writeError("\r\033[K");
    }
  };
  auto state = std::make_shared<State>();
  return [state, delay](std::size_t done, std::size_t total) {
    if (done >= total) {
      if (state->shown) writeError("\r\033[K");
      state->shown = false;
      return;
    }
    if (std::chrono::steady_clock::now() - state->start < delay) return;
    const int percent = static_cast<int>(100 * done / total);
    if (state->shown && percent == state->lastPercent) return;
    state->shown = true;
    state->lastPercent = percent;
    writeError("\rfc-table: " + std::to_string(percent) + "% done");
  };
}

}  // namespace fctable
