// How close a reported probability is to the exact one, and the rounding
// that reports it at that accuracy.
#pragma once

namespace fctable {

// A sum of Poisson probabilities (a coverage, a belt region's probability
// with a known background) is within this of the exact sum: each term is
// accurate to a few ulps, the sum's rounding stays below 1e-12 for every
// count fc-table sums, and the tail left out is below 1e-12.
inline constexpr double kPoissonSumAccuracy = 1e-11;
// A sum of averaged likelihoods (a belt region's probability with
// uncertainties): each term within 1e-10 relative of its integral.
inline constexpr double kAveragedSumAccuracy = 1e-10;
// A probability of a Gaussian measurement (a region's, a coverage): normal
// tails between ends each solved for to within 1e-9 sigma, where the
// density is at most 0.4 per sigma.
inline constexpr double kGaussianProbabilityAccuracy = 1e-9;

// `probability` rounded to the nearest multiple of `accuracy` (a power of
// ten, 1e-15 or coarser), so that the last digits shown are known: a
// coverage that is exactly a level of at most that many decimals, computed
// a few ulps below it, reads as the level, never below. NaN stays NaN.
double roundedToAccuracy(double probability, double accuracy);

}  // namespace fctable
