#include "floating_point.h"

#include <cfenv>
#include <cmath>

#include "runtime_error.h"

namespace recio {

void initFloatingPoint() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

void onFloatingPointTrap(ErrorCondition kind) { reportMathError(kind); }

void reportMathError(ErrorCondition kind) {
  reportCondition(kind, StatementKind::Math, {});
}

Real realSqrt(Real x) {
  if (!inSqrtDomain(x)) reportMathError(ErrorCondition::SqrtDomain);
  // Rounded to 53 bits, then to 24: equal to the correctly rounded float root.
  return static_cast<Real>(std::sqrt(static_cast<double>(x)));
}

}  // namespace recio
