// The means outside which a count is never accepted.
#include "acceptance_bound.h"

#include <algorithm>
#include <cmath>

#include "bracketed_root.h"
#include "poisson.h"

namespace fctable {
namespace {

// The relative resolution of the range's ends: the bound needs no great
// accuracy, only a margin that covers its rounding.
constexpr double kResolution = 1e-9;

}  // namespace

MeanRange acceptanceBound(double background, double cl, int n) {
  const double x = static_cast<double>(n);
  // R_s(n) = P(n|s) / P(n|m) with m = max(n, b), as the ranking key takes it.
  const double top = x < std::ceil(background) ? background : x;
  const double topDeviance = poissonDeviance(x, top);
  auto fall = [&](double s) { return poissonDeviance(x, s) - topDeviance; };  // -log R_s(n)
  // The margin keeps the rounding of fall() on the safe side.
  const double needed = std::log(2.0 / (1.0 - cl)) * (1.0 + 1e-9) + 1e-9;

  // Above the top: fall() rises; the end returned is where it has risen far
  // enough.
  auto shortfall = [&](double s) { return fall(s) - needed; };  // < 0 while R is too large
  double above = top + needed + std::sqrt(2.0 * needed * std::max(top, 1.0)) + 1.0;
  while (shortfall(above) < 0.0) above += above - top;
  MeanRange range{background, narrowSignChange(shortfall, top, above, kResolution).nonNegative};

  // Below the top, only when n > b and R has fallen far enough by s = b.
  if (top > background && x > 0.0 && shortfall(background) >= 0.0) {
    range.low = narrowSignChange(shortfall, top, background, kResolution).nonNegative;
  }
  return range;
}

}  // namespace fctable
