// The Feldman-Cousins construction for one known background b: the
// acceptance regions in the observed count n for each signal mean mu, and the
// limits in mu drawn from them (mu is scanned on a grid and every limit
// refined by bisection). Pure computation: no I/O, no threads, no global
// state; errors are exceptions.
#pragma once

#include <vector>

namespace fctable {

// Per-count constants shared by every background and confidence level,
// computed once for counts 0 .. capacity-1.
class CountTables {
 public:
  explicit CountTables(int capacity);

  int capacity() const { return static_cast<int>(logN_.size()); }
  // log n (0 for n = 0, where it is never used as a logarithm).
  double logN(int n) const { return logN_[static_cast<std::size_t>(n)]; }
  double logFactorial(int n) const { return logFactorial_[static_cast<std::size_t>(n)]; }
  // 1 / n (0 for n = 0).
  double inverse(int n) const { return inverse_[static_cast<std::size_t>(n)]; }
  // P(n | n), the largest probability of n over all means.
  double modeProbability(int n) const { return modeProbability_[static_cast<std::size_t>(n)]; }

  // A capacity that holds every count the acceptance regions reach while the
  // limits of counts up to maxCount are scanned.
  static int capacityFor(int maxCount);

 private:
  std::vector<double> logN_;
  std::vector<double> logFactorial_;
  std::vector<double> inverse_;
  std::vector<double> modeProbability_;
};

// An inclusive range of counts.
struct CountRange {
  int low;
  int high;
  bool contains(int n) const { return low <= n && n <= high; }
  bool operator==(const CountRange&) const = default;
};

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

  // Throws std::length_error if the region runs past the count tables.
  RegionState evaluate(double mu, double cl) const;
  CountRange region(double mu, double cl) const { return evaluate(mu, cl).counts; }

  // How far mu can grow from the state's mu with the region certainly
  // unchanged: every comparison that decides the region keeps its sign.
  // Zero when one of them is too close to call.
  double stableSpan(const RegionState& state, double cl) const;

 private:
  // log R(n) + mu + b: the ranking key, without the term common to all n.
  double rankKey(int n, double logMean) const;
  int peak(double mean, double logMean) const;
  double spanWithin(const RegionState& state, double cl, double horizon) const;

  const CountTables& counts_;
  double background_;
  double logBackground_;
  int firstCountAtOrAboveBackground_;
};

// An interval in mu: the smallest and the largest mu whose region holds n.
// The set of such mu can have gaps; the interval spans them.
struct MuInterval {
  double lower;
  double upper;
};

// For n = 0 .. maxCount, the grid step k of the last grid point k muStep
// whose region holds n: the upper limit of n lies in [k muStep, (k+1) muStep).
std::vector<long> upperLimitSteps(const AcceptanceRegions& regions, double cl, int maxCount,
                                  double muStep);

// The upper limit of n, bisected within the grid step upperLimitSteps gave.
double refineUpperLimit(const AcceptanceRegions& regions, double cl, int n, long lastStep,
                        double muStep);

// The largest mu whose acceptance region holds n, for n = 0 .. maxCount.
// muStep is the scan grid; a set of accepting mu narrower than it can be
// missed.
std::vector<double> upperLimits(const AcceptanceRegions& regions, double cl, int maxCount,
                                double muStep);

// The interval for one observed count.
MuInterval countInterval(const AcceptanceRegions& regions, double cl, int n, double muStep);

struct Conventions;  // sensitivities.h

// A stretch of mu, ends included.
struct MuStretch {
  double from;
  double to;
  bool operator==(const MuStretch&) const = default;
};

// Every stretch [from, to] of mu whose acceptance region holds n, in
// increasing mu: one stretch when the accepted mu have no gap. The first
// begins at the lower limit of n, the last ends at its upper limit. How
// finely mu is searched is the conventions' business.
std::vector<MuStretch> acceptedStretches(const AcceptanceRegions& regions, double cl, int n,
                                         const Conventions& conventions);

// The acceptance region of one mu and its probability P(n1..n2 | mu + b).
struct BeltRegion {
  double mu;
  CountRange counts;
  double probability;
};

// The belt at one background and level: the acceptance region of each mu
// (each 0 to kMaxBeltMean - b).
inline constexpr double kMaxBeltMean = 5000.0;
std::vector<BeltRegion> beltRegions(double background, double cl, const std::vector<double>& mus);

}  // namespace fctable
