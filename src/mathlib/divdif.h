// Tabular interpolation by divided differences over symmetrically placed
// argument points, compatible with the CERN library routine E105 (DIVDIF).
#pragma once

#include <span>

namespace mathlib {

// What stopped an interpolation: a zero divisor (0/0 is an invalid
// operation, anything else over zero a division by zero), or a stored value
// that overflows a float.
enum class DivdifFault { none, invalid, divideByZero, overflow };

struct DivdifResult {
  float value;        // meaningful only when fault is none
  DivdifFault fault;  // the first fault met; the routine stops there
};

// Interpolates the table (a[i], f[i]), i = 0 .. n-1, at x with a polynomial
// of order m. The abscissae are strictly monotonic, increasing or decreasing
// (not checked). The order is reduced to min(m, 10, n - 1). For an even
// order with enough points on both sides, the result is the mean of the two
// polynomials through the nearest points on either side.
//
// Every intermediate value is a float; each step is evaluated in double and
// rounded once when stored, so the result is bit for bit the library's. The
// routine never ends the process: a zero divisor or a stored value that
// overflows a float is returned to the caller as a fault.
//
// n < 2 or m < 1 returns 0.0f without touching the table.
[[nodiscard]] DivdifResult divdif(const float* f, const float* a, int n, float x, int m);

// Interpolates several tables that share the abscissae a at the same x and
// order: results[k] is what divdif(f[k], a, n, x, m) returns, value and fault
// bit for bit. The interval, the points and the differences of the
// abscissae are found once for all of them. Fills min(f.size(),
// results.size()) results.
void divdifColumns(std::span<const float* const> f, const float* a, int n, float x, int m,
                   std::span<DivdifResult> results);

}  // namespace mathlib
