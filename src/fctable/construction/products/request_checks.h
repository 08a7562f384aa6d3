// The checks every computation makes of what it is asked: the library may
// be called with anything, not only what the command line lets through.
#pragma once

#include <vector>

namespace fctable {

// Each throws std::invalid_argument, naming what is wrong, unless every
// value is allowed: backgrounds and signal means finite and 0 or more,
// levels strictly between 0 and 1, counts 0 or more.
void checkBackgrounds(const std::vector<double>& backgrounds);
void checkLevels(const std::vector<double>& levels);
void checkCounts(const std::vector<int>& counts);
void checkSignals(const std::vector<double>& mus);

}  // namespace fctable
