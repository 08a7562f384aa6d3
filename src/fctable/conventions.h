// How the upper limits are turned into the published sensitivities.
#pragma once

namespace fctable {

struct Conventions {
  // Convention A: UL(n; b) becomes the largest UL(n; b') over b' in
  // [b, b + 1], sampled every backgroundStep, so that it never rises with b.
  // UL(n; b') jumps up and falls again along b'; a step of 0.02 can miss a
  // peak by enough to move a rounded average by 0.01, 0.002 does not.
  bool nonIncreasing = true;
  double backgroundStep = 0.002;
  // Convention B: each UL(n; b) is rounded to two decimals before averaging.
  bool roundLimits = true;
  // The grid on which mu is scanned before each limit is bisected.
  double muStep = 0.005;

  bool operator==(const Conventions&) const = default;
};

}  // namespace fctable
