// The means outside which a count is never accepted.
#include "acceptance_bound.h"

#include <algorithm>
#include <cmath>

namespace fctable {
namespace {

// n log(n/s) + s - n, computed plainly: the bound needs no great accuracy,
// only a margin that covers its rounding.
double deviance(double n, double s) { return n > 0.0 ? n * std::log(n / s) + s - n : s; }

}  // namespace

MeanRange acceptanceBound(double background, double cl, int n) {
  const double x = static_cast<double>(n);
  // R_s(n) = P(n|s) / P(n|m) with m = max(n, b), as the ranking key takes it.
  const double top = x < std::ceil(background) ? background : x;
  const double topDeviance = deviance(x, top);
  auto fall = [&](double s) { return deviance(x, s) - topDeviance; };  // -log R_s(n)
  // The margin keeps the rounding of fall() on the safe side.
  const double needed = std::log(2.0 / (1.0 - cl)) * (1.0 + 1e-9) + 1e-9;

  // Above the top: fall() rises; the end returned is where it has risen far
  // enough.
  double below = top;
  double above = top + needed + std::sqrt(2.0 * needed * std::max(top, 1.0)) + 1.0;
  while (fall(above) < needed) above += above - top;
  for (int i = 0; i < 100 && above - below > 1e-9 * above; ++i) {
    const double mid = 0.5 * (below + above);
    (fall(mid) < needed ? below : above) = mid;
  }
  MeanRange range{background, above};

  // Below the top, only when n > b and R has fallen far enough by s = b.
  if (top > background && x > 0.0 && fall(background) >= needed) {
    double far = background;
    double near = top;
    for (int i = 0; i < 100 && near - far > 1e-9 * near; ++i) {
      const double mid = 0.5 * (far + near);
      (fall(mid) < needed ? near : far) = mid;
    }
    range.low = far;
  }
  return range;
}

}  // namespace fctable
