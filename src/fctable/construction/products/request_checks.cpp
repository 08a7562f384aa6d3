// What a computation refuses to be asked.
#include "request_checks.h"

#include <cmath>
#include <stdexcept>

namespace fctable {

void checkBackgrounds(const std::vector<double>& backgrounds) {
  for (const double background : backgrounds) {
    // NaN fails the negated comparison and infinity fails isfinite; -0.0 passes, as it compares
    // equal to 0.
    if (!(background >= 0.0 && std::isfinite(background))) {
      throw std::invalid_argument("the background must be a number of 0 or more");
    }
  }
}

void checkLevels(const std::vector<double>& levels) {
  for (const double level : levels) {
    // NaN fails both comparisons; 0 and 1 themselves are refused.
    if (!(level > 0.0 && level < 1.0)) {
      throw std::invalid_argument("a confidence level must lie strictly between 0 and 1");
    }
  }
}

void checkCounts(const std::vector<int>& counts) {
  for (const int n : counts) {
    // Counts are ints, so only the sign needs checking.
    if (n < 0) throw std::invalid_argument("an observed count must be 0 or more");
  }
}

void checkSignals(const std::vector<double>& mus) {
  for (const double mu : mus) {
    // The same test as for backgrounds: NaN and infinity are refused, 0 allowed.
    if (!(mu >= 0.0 && std::isfinite(mu))) {
      throw std::invalid_argument("a signal mean must be a number of 0 or more");
    }
  }
}

}  // namespace fctable
