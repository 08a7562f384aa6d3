// The backgrounds b' over which convention A takes the largest upper limit.
#pragma once

#include <vector>

#include "fcsens/conventions.h"

namespace fctable {

// b itself, then b + step, b + 2 step, ... and b + 1, when convention A is
// on; b alone otherwise. Each value is rounded to a multiple of 1e-9, so that
// windows of different backgrounds share their common points exactly.
std::vector<double> backgroundWindow(double background, const Conventions& conventions);

// The first and last entries of backgroundWindow, without the points
// between: b itself twice when convention A is off.
struct WindowEnds {
  double first;
  double last;
};
WindowEnds windowEnds(double background, const Conventions& conventions);

// The value rounded to a multiple of 1e-9, and that multiple.
long long backgroundKey(double background);
double backgroundOfKey(long long key);

}  // namespace fctable
