// The construction with systematic uncertainties on the signal efficiency
// and the background (J. Conrad et al., PRD 67 (2003) 012002; G.C. Hill,
// PRD 67 (2003) 118101). The count n is Poisson with mean e s + c, the true
// efficiency e and background c drawn independently from densities around
// their nominal values; the counts are ranked and summed with the averaged
// likelihood q(n | s) = E[P(n | e s + c)]. Pure computation: no I/O, no
// threads, no global state; errors are exceptions.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "construction.h"

namespace fctable {

enum class UncertaintyShape {
  // A normal density with mean the nominal value and standard deviation
  // the relative width times it, truncated at zero and renormalised.
  Gauss,
  // The log-normal density with that mean and standard deviation.
  LogNormal,
};

// The denominator of the ranking ratio R(n, s) = q(n | s) / q_best(n).
enum class Ordering {
  // P(n | max(n, b)): the un-averaged likelihood at its best signal, as Hill
  // proposes. Intervals do not shrink as the efficiency width grows.
  Hill,
  // The largest q(n | s) over s >= 0, as Conrad et al. do.
  Conrad,
};

struct Uncertainties {
  double efficiency = 1.0;       // nominal; the expected count is e s + c
  double efficiencyWidth = 0.0;  // relative: the standard deviation / nominal
  double backgroundWidth = 0.0;
  UncertaintyShape shape = UncertaintyShape::Gauss;
  Ordering ordering = Ordering::Hill;

  // Both widths zero: the known-background construction, scaled by the
  // efficiency.
  bool known() const { return efficiencyWidth == 0.0 && backgroundWidth == 0.0; }
  bool operator==(const Uncertainties&) const = default;
};

// Throws std::invalid_argument unless the efficiency is positive and finite
// and each width is in [0, 1]; a log-normal needs a width above 0 (a width
// of 0 leaves its value known).
void checkUncertainties(const Uncertainties& uncertainties);

struct NuisanceDensity;

// The averaged likelihood of one background and its uncertainties. Each
// integral is taken by adaptive 21-point Gauss-Kronrod quadrature over the
// density's range (10 standard deviations each side, cut at zero; in log e
// for a log-normal), every count's value to 1e-10 relative or 1e-17
// absolute, whichever is larger. The background's integrals are taken once;
// the efficiency's at each s.
class AveragedLikelihood {
 public:
  AveragedLikelihood(double background, const Uncertainties& uncertainties);
  ~AveragedLikelihood();
  AveragedLikelihood(const AveragedLikelihood&) = delete;
  AveragedLikelihood& operator=(const AveragedLikelihood&) = delete;

  double background() const { return background_; }
  const Uncertainties& uncertainties() const { return uncertainties_; }

  // A number of counts that holds all but 1e-14 of q(. | s') for every
  // s' <= s.
  int countsAt(double s) const;
  // q(n | s) for n = 0 .. count-1, and with `slopes` its derivative in s.
  std::vector<double> probabilities(double s, int count,
                                    std::vector<double>* slopes = nullptr) const;

  // log of the ranking denominator of count n under the ordering.
  double logBest(int n) const;

 private:
  // P(k | e s) averaged over the efficiency, k = 0 .. count-1.
  std::vector<double> signalRow(double s, int count) const;
  double conradBest(int n) const;

  double background_;
  Uncertainties uncertainties_;
  std::unique_ptr<NuisanceDensity> efficiencyDensity_;  // null for a known efficiency
  // The 1e-15 upper quantiles of the efficiency and background: with them
  // a count past which q(. | s) holds less than 1e-14 is known in advance.
  double efficiencyTop_;
  double backgroundTop_;
  double efficiencyMean_;  // the mean of the efficiency's density
  // q(n | 0): the background's own counts, zero past the last.
  std::vector<double> backgroundRow_;
  mutable std::mutex bestLock_;
  mutable std::vector<std::optional<double>> conradBest_;
};

// The accepted stretches of s of count n: those where the counts ranked
// before n by R hold less than cl of q(. | s). Counts are ranked by R,
// ties to the lower count; the region at s fills in that order. A count
// whose q is below 1e-14 at s ranks last there: q is computed to 1e-17
// absolute, so its R is not known (under Hill's ordering a count far below
// a large b would otherwise rank first on a q of 1e-25). Throws
// std::runtime_error if n is never accepted.
//
// s is sampled in steps of half a standard deviation of the count, and
// between two samples everything is solved for: a pair of counts whose
// order differs at the two samples swaps once, where their log R meet; a
// pair whose gap in log R closes at one sample and opens at the other may
// swap twice, at either side of where the gap turns; and while the counts
// ranked before n stay the same, their probability's crossings of cl are
// found the same way. This is exact while each gap and each probability
// turns at most once between two samples. It usually never turns: q(m | s)
// / q(n | s) rises with s for m > n (the likelihood-ratio order) for a
// log-normal efficiency and a Gaussian background; a Gaussian efficiency of
// relative width w breaks it beyond s of about 1 / (2 w^2), where small
// efficiencies come to dominate q(0 | s), and a log-normal background near
// s = 0. Where the counts ranked before n
// are not one band next to n (a region with a hole) their probability is
// also sampled at 64 inner points of each piece. Ends are found to about
// 1e-12 relative.
std::vector<MuStretch> uncertainStretches(const AveragedLikelihood& likelihood, double cl, int n);

// The acceptance region at s: its counts in increasing order (they may
// have a hole) and their probability.
struct UncertainRegion {
  std::vector<int> counts;
  double probability;
};
UncertainRegion uncertainRegion(const AveragedLikelihood& likelihood, double s, double cl);

}  // namespace fctable
