// The acceptance regions of one known background b: for each signal mean,
// the counts of largest likelihood ratio that together reach the level.
#pragma once

#include "count_tables.h"
#include "fcsens/belt.h"

namespace fctable {

// A region with what its construction found on the way.
struct RegionState {
  CountRange counts;
  int peak;                // the count of largest R, where the region started
  double mean;             // mu + b
  double logMean;
  double probability;      // P(low..high | mu + b)
  double lowProbability;   // P(low | mu + b)
  double highProbability;  // P(high | mu + b)
};

// Builds acceptance regions for one background, at one confidence level per
// call. Counts are ranked by the likelihood ratio
// R(n) = P(n | mu+b) / P(n | mu_best+b), mu_best = max(0, n-b).
// The region starts at the count of largest R (the lowest of equal ones) and
// adds the neighbour below or above of larger R (the lower one on a tie)
// until its Poisson probability reaches the confidence level.
class AcceptanceRegions {
 public:
  AcceptanceRegions(const CountTables& counts, double background);

  double background() const { return background_; }
  const CountTables& counts() const { return counts_; }

  RegionState evaluate(double mu, double cl) const;
  CountRange region(double mu, double cl) const { return evaluate(mu, cl).counts; }

 private:
  // log R(n) + mu + b: the ranking key, without the term common to all n.
  double rankKey(int n, double logMean) const;
  int peak(double mean, double logMean) const;

  const CountTables& counts_;
  double background_;
  double logBackground_;
  int firstCountAtOrAboveBackground_;
};

}  // namespace fctable
