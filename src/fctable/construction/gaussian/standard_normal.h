// The standard normal density, its upper tail and the tail's inverse, from
// Boost.Math's erfc and erfc_inv: accurate far into the tail, where
// 1 - Phi(z) would have lost every digit.
#pragma once

namespace fctable {

// phi(z); 0 at either infinity.
double normalDensity(double z);

// P(Z > z): 0 at +inf, 1 at -inf.
double normalUpperTail(double z);

// The z with P(Z > z) = p, for 0 < p < 1.
double normalUpperQuantile(double p);

}  // namespace fctable
