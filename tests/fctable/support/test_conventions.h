// The conventions the tests compute under, besides the default ones.
#pragma once

#include "fcsens/fcsens.h"

namespace fctable::testing {

// Both conventions off: the construction itself.
inline Conventions plainConventions() {
  Conventions conventions;
  conventions.nonIncreasing = false;
  conventions.roundLimits = false;
  return conventions;
}

// Convention A on or off, with a coarse b' step when on: the same code
// paths as the default step for a twentieth of the work.
inline Conventions coarseConventionA(bool on = true) {
  Conventions conventions;
  conventions.nonIncreasing = on;
  conventions.backgroundStep = 0.05;
  return conventions;
}

}  // namespace fctable::testing
