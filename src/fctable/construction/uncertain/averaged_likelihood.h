// The averaged likelihood q(n | s) = E[P(n | e s + c)] of the count, with
// the true efficiency e and background c drawn from their densities, and
// the denominators of the two orderings' ranking ratio.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "fcsens/uncertainties.h"
#include "row_convolution.h"

namespace fctable {

struct NuisanceDensity;
class SignalRows;

// q(n | s) with its first and second derivatives in s.
struct CountLikelihood {
  double q;
  double slope;
  double curvature;
};

// Where a likelihood's search for Conrad's denominators found each count's
// largest q(n | s), for a likelihood of a nearby background to start from.
struct FoundPeaks {
  double background = 0.0;
  std::vector<double> peaks;  // s by count, NaN where not found
};

// The averaged likelihood of one background and its uncertainties. Each
// integral is taken by adaptive Gauss-Kronrod quadrature (61 points a
// panel, 21 in the tails of one count's average) over the density's range
// (10 standard deviations each side, cut at zero; in log e for a
// log-normal), every count's value to 1e-10 relative or 1e-17 absolute,
// whichever is larger. The background's integrals are taken once;
// the efficiency's at each s.
class AveragedLikelihood {
 public:
  // With `signalRows`, the signal's rows are taken from it and kept in it,
  // shared with likelihoods of other backgrounds and the same
  // uncertainties; it must outlive this likelihood, and this likelihood is
  // then not for use by two threads at once. With `nearby`, the peaks a
  // likelihood of a nearby background and the same uncertainties found,
  // the search for Conrad's denominator of a count starts at that count's
  // peak there, moved by the backgrounds' difference in signal.
  AveragedLikelihood(double background, const Uncertainties& uncertainties,
                     SignalRows* signalRows = nullptr, FoundPeaks nearby = {});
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

  // How many rows probabilities() has computed: the measure of a walk's
  // work.
  std::size_t rowsComputed() const { return rows_.load(std::memory_order_relaxed); }

  // q(n | s) alone, with its derivatives, for s > 0: the signal's counts up
  // to n + 2 only.
  CountLikelihood countLikelihood(double s, int n) const;

  // log of the ranking denominator of count n under the ordering.
  double logBest(int n) const;
  // Where Conrad's denominators found so far peak.
  FoundPeaks foundPeaks() const;

 private:
  // P(k | e s) averaged over the efficiency, k = 0 .. count-1.
  std::vector<double> signalRow(double s, int count) const;
  // Conrad's denominator of count n: log q at the largest q(n | s) over
  // s >= 0, and the s where it is.
  struct ConradPeak {
    double logValue;
    double peak;
  };
  static ConradPeak peakOf(double q, double s);
  ConradPeak conradPeak(int n) const;
  ConradPeak conradBest(int n, std::optional<double> guess) const;
  // q(k | 0), 0 outside the background's row.
  double backgroundAt(int k) const;
  double peakStep(int n) const;
  ConradPeak bracketedPeak(int n) const;

  double background_;
  Uncertainties uncertainties_;
  std::unique_ptr<NuisanceDensity> efficiencyDensity_;  // null for a known efficiency
  SignalRows* signalRows_;                                // null when not shared
  FoundPeaks nearby_;
  // The 1e-15 upper quantiles of the efficiency and background: with them
  // a count past which q(. | s) holds less than 1e-14 is known in advance.
  double efficiencyTop_;
  double backgroundTop_;
  double efficiencyMean_;  // the mean of the efficiency's density
  // q(n | 0): the background's own counts, zero past the last.
  PaddedRow backgroundRow_;
  mutable std::atomic<std::size_t> rows_{0};
  mutable std::mutex bestLock_;
  mutable std::vector<std::optional<ConradPeak>> conradBest_;
};

}  // namespace fctable
