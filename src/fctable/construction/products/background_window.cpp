// The backgrounds b' over which convention A takes the largest upper limit.
#include "background_window.h"

#include <cmath>

namespace fctable {

namespace {
// Keys are llround(b * 1e9), so backgrounds that differ only past the ninth decimal share one key;
// for example 2.5 gives 2500000000.
constexpr double kKeyScale = 1e9;
}

long long backgroundKey(double background) { return std::llround(background * kKeyScale); }

double backgroundOfKey(long long key) { return static_cast<double>(key) / kKeyScale; }

std::vector<double> backgroundWindow(double background, const Conventions& conventions) {
  const long long first = backgroundKey(background);
  std::vector<double> window{backgroundOfKey(first)};
  // With convention A off the window is the single rounded b.
  if (!conventions.nonIncreasing) return window;
  const long long last = backgroundKey(background + 1.0);
  // Each point is b + i step, computed from b rather than by adding step repeatedly, and kept
  // while its key is below that of b + 1; for b = 2 and step 0.25 this gives 2, 2.25, 2.5, 2.75
  // and then 3 from the push below.
  for (int i = 1;; ++i) {
    const long long key = backgroundKey(background + i * conventions.backgroundStep);
    if (key >= last) break;
    window.push_back(backgroundOfKey(key));
  }
  window.push_back(backgroundOfKey(last));
  return window;
}

// Rounds both ends the same way as backgroundWindow, so the ends match its first and last entries
// without building the points between.
WindowEnds windowEnds(double background, const Conventions& conventions) {
  const double first = backgroundOfKey(backgroundKey(background));
  if (!conventions.nonIncreasing) return {first, first};
  return {first, backgroundOfKey(backgroundKey(background + 1.0))};
}

}  // namespace fctable
