// The tails of a Poisson count at large means in a handful of operations,
// where a sum term by term takes about 9 sqrt(s) terms.
//
// P(X <= k | s) is the regularized incomplete gamma function Q(k+1, s) and
// P(X >= k | s) is P(k, s). Temme's uniform asymptotic expansion gives both
// for a large: with the Poisson deviance D = a log(a/s) + s - a and
// y = sqrt(D) signed as s - a,
//   Q(a, s) = erfc(y) / 2 + R,   P(a, s) = erfc(-y) / 2 - R,
//   R = exp(-D) / sqrt(2 pi a) * sum_k c_k(eta) a^-k,   eta = y sqrt(2/a),
// each c_k a power series in eta. Every tail above 1e-300 comes from counts
// a of at least 500 once s >= 2000, where the terms kept leave less than an
// ulp; what remains is the rounding of D, whose absolute error is the
// tail's relative one, as for the Poisson probability itself (a few ulps
// where the tail is above 1e-3, growing with D to about 1e-13 at 1e-30).
#pragma once

namespace fctable {

// The least mean at which the tails below are as accurate as said above.
inline constexpr double kUniformTailsFrom = 2000.0;

// P(X <= k | s); 0 for k < 0.
double poissonLowerTail(int k, double mean);

// P(X >= k | s); 1 for k <= 0.
double poissonUpperTail(int k, double mean);

// c_k(eta) = sum_n coefficient(k, n) eta^n, the series of the expansion
// (exposed for the tests: c_0 = 1/(lambda - 1) - 1/eta with eta^2 / 2 =
// lambda - 1 - log lambda, and c_k = c_{k-1}'(eta) / eta + (-1)^k g_k
// / (lambda - 1), g_k Stirling's coefficients).
double uniformCoefficient(int k, int n);

}  // namespace fctable
