// The Feldman-Cousins construction for one known background b: the
// acceptance regions in the observed count n for each signal mean mu, and the
// limits in mu drawn from them, found exactly: no grid in mu. Pure computation: no I/O, no threads, no global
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
  // log n! - log(sqrt(2 pi n) (n/e)^n), the error of Stirling's formula
  // (0 for n = 0). P(n | s) is computed from it without the cancellation of
  // n log s - s - log n!, which costs about n log n ulps.
  double stirlingError(int n) const { return stirlingError_[static_cast<std::size_t>(n)]; }

  // A capacity that holds every count the acceptance regions reach while the
  // limits of counts up to maxCount are found.
  static int capacityFor(int maxCount);

 private:
  std::vector<double> logN_;
  std::vector<double> logFactorial_;
  std::vector<double> inverse_;
  std::vector<double> stirlingError_;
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
  const CountTables& counts() const { return counts_; }

  // Throws std::length_error if the region runs past the count tables.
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

// An interval in mu: the smallest and the largest mu whose region holds n.
// The set of such mu can have gaps; the interval spans them.
struct MuInterval {
  double lower;
  double upper;
};

// A stretch of mu, ends included; an end that is a crossing of the level
// is the last mu (to a few ulps) on the accepted side.
struct MuStretch {
  double from;
  double to;
  bool operator==(const MuStretch&) const = default;
};

// Every stretch [from, to] of mu >= 0 whose acceptance region holds n, in
// increasing mu: one stretch when the accepted mu have no gap. The region
// holds n exactly when the counts ranked before n hold less than cl; those
// counts are a band next to n that changes only where n and another count
// swap ranks (a closed-form mean), and between two such changes the band's
// probability rises and falls once. So every end is a rank crossing or a
// crossing of the level, and nothing is sampled. The first stretch begins
// at the lower limit of n, the last ends at its upper limit. Throws
// std::logic_error if n is never accepted (only at levels far below those
// of the tables), std::length_error if the counts reached run past the
// count tables.
std::vector<MuStretch> acceptedStretches(const AcceptanceRegions& regions, double cl, int n);

// The upper limit of n: the end of its last accepted stretch, found by
// walking down from where n is certainly no longer accepted.
double upperLimit(const AcceptanceRegions& regions, double cl, int n);

// The upper limits of n = 0 .. maxCount, each equal to upperLimit. In
// s = mu + b they never fall as n rises, so each count is looked for
// beneath the limit of the one above: the list costs little more than one
// walk.
std::vector<double> upperLimits(const AcceptanceRegions& regions, double cl, int maxCount);

// The upper limit of n in s = mu + b at one background.
double upperLimitMean(const CountTables& counts, double background, double cl, int n);

// The limits of n = lowestCount .. maxCount in s = mu + b, as convention A
// compares them across backgrounds: element i is that of lowestCount + i.
std::vector<double> upperLimitMeans(const AcceptanceRegions& regions, double cl, int lowestCount,
                                    int maxCount);

// The acceptance region of one mu and its probability P(n1..n2 | mu + b).
// With uncertainties a region can have a hole: `missing` lists the counts
// between n1 and n2 it leaves out.
struct BeltRegion {
  double mu;
  CountRange counts;
  double probability;
  std::vector<int> missing;
};

struct Uncertainties;

// The belt at one background and level: the acceptance region of each mu
// (each 0 to kMaxBeltMean - b).
inline constexpr double kMaxBeltMean = 5000.0;
std::vector<BeltRegion> beltRegions(double background, double cl, const std::vector<double>& mus);
std::vector<BeltRegion> beltRegions(double background, double cl, const std::vector<double>& mus,
                                    const Uncertainties& uncertainties);

}  // namespace fctable
