#include "progress_meter.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "output_file.h"

namespace fctable {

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
      if (shown) writeStandardError("\r\033[K");
    }
  };
  auto state = std::make_shared<State>();
  return [state, delay](std::size_t done, std::size_t total) {
    if (done >= total) {
      if (state->shown) writeStandardError("\r\033[K");
      state->shown = false;
      return;
    }
    if (std::chrono::steady_clock::now() - state->start < delay) return;
    const int percent = static_cast<int>(100 * done / total);
    if (state->shown && percent == state->lastPercent) return;
    state->shown = true;
    state->lastPercent = percent;
    writeStandardError("\rfc-table: " + std::to_string(percent) + "% done");
  };
}

}  // namespace fctable
