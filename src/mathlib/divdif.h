// Tabular interpolation by divided differences over symmetrically placed
// argument points, compatible with the CERN library routine E105 (DIVDIF).
#pragma once

namespace mathlib {

// Interpolates the table (a[i], f[i]), i = 0 .. n-1, at x with a polynomial
// of order m. The abscissae are strictly monotonic, increasing or decreasing
// (not checked). The order is reduced to min(m, 10, n - 1). For an even
// order with enough points on both sides, the result is the mean of the two
// polynomials through the nearest points on either side.
//
// Every intermediate value is a float; each step is evaluated in double and
// rounded once when stored. A zero divisor or a stored value that overflows
// a float ends the run with the math error of that condition.
//
// n < 2 or m < 1 returns 0.0f without touching the table or printing.
float divdif(const float* f, const float* a, int n, float x, int m);

}  // namespace mathlib
