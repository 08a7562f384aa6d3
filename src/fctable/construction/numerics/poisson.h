// The Poisson probability of one count, in the one form the construction
// uses: accurate to a few ulps at any count and mean (Loader's algorithm,
// from Stirling's error and the deviance, without the cancellation of
// n log s - s - log n! that costs about n log n ulps).
#pragma once

namespace fctable {

// log n! - log(sqrt(2 pi n) (n/e)^n), the error of Stirling's formula (0 for
// n = 0), to a few ulps.
double stirlingError(int n);

// n log(n/s) + s - n (s for n = 0), the Poisson deviance, without the
// cancellation of its terms when n is near s.
double poissonDeviance(double n, double s);

// P(n | s) for a Poisson count of mean s >= 0 (0 for n < 0).
double poissonProbability(int n, double mean);

// The same, with Stirling's error of n given (looked up in a table).
double poissonProbability(int n, double mean, double stirlingErrorOfN);

// log P(n | s), to a few ulps of its magnitude; -infinity where P is 0.
double logPoissonProbability(int n, double mean);

}  // namespace fctable
