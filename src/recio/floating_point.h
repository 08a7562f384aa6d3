// The floating-point environment of the run and the math conditions that end it.
#pragma once

#include <cfloat>

#include "error_condition.h"

static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic must be evaluated in IEEE double precision");
static_assert(sizeof(double) == 8 && DBL_MANT_DIG == 53 && FLT_MANT_DIG == 24,
              "Real is IEEE single and arithmetic is IEEE double");

namespace recio {

using Real = float;

// Round to nearest; clears the status flags. Called once at process start.
void initFloatingPoint();

// The handler of a trapped condition (FloatInvalid, FloatDivideByZero,
// FloatOverflow) raised by an operation outside the square root. No
// processor trap is armed: the interpolation checks its divisions and
// stores where they happen, and hands a condition found there to this
// handler as a trap would. Ends the run.
[[noreturn]] void onFloatingPointTrap(ErrorCondition kind);

// Reports a math condition (letter M, statement MATH) and ends the run.
[[noreturn]] void reportMathError(ErrorCondition kind);

// Whether x is in the square root's domain: not negative (-0 is not, nor
// is a NaN).
inline bool inSqrtDomain(Real x) { return !(x < 0.0f); }

// The correctly rounded single-precision square root; a negative argument,
// even a negative subnormal one, ends the run with SqrtDomain. -0 gives -0.
Real realSqrt(Real x);

}  // namespace recio
