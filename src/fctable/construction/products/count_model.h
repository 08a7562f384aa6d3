// A model of the observed count at one nominal background: everything the
// products (intervals, belts, coverage, average upper limits, convention A)
// ask of a model, so that they are written once for all of them. Signal
// means mu are the user's: the expected count is e mu + b at the nominal
// efficiency e and background b.
#pragma once

#include <memory>
#include <vector>

#include "count_tables.h"
#include "fcsens/belt.h"
#include "fcsens/conventions.h"
#include "fcsens/intervals.h"
#include "fcsens/uncertainties.h"

namespace fctable {

class CountModel {
 public:
  virtual ~CountModel() = default;

  virtual double background() const = 0;
  // e mu + b.
  virtual double expectedCount(double mu) const = 0;

  // Every stretch of mu >= 0 whose acceptance region holds count n, in
  // increasing mu; none when no mu accepts n (at very low levels).
  virtual std::vector<MuStretch> acceptedStretches(int n, double cl) const = 0;
  // The upper limits of counts lowest .. highest, element i that of
  // lowest + i: the end of each count's last stretch. Throws
  // std::logic_error for a count that no mu accepts.
  virtual std::vector<double> upperLimits(double cl, int lowest, int highest) const;
  // Whether upperLimits finds the limits of many counts in about the time
  // of one; otherwise each count is best its own unit of work.
  virtual bool limitsInOneWalk() const { return false; }

  // The acceptance region of mu (e mu + b within the model's reach).
  virtual BeltRegion region(double mu, double cl) const = 0;
  // P(n | mu) at the nominal efficiency and background: what coverage sums.
  virtual double probability(int n, double mu) const = 0;
  // The probabilities of the counts without signal, n = 0 .. N, N the first
  // count whose upper tail is below kPoissonTail: the weights of the
  // average upper limit.
  virtual std::vector<double> noSignalWeights() const = 0;

  // Whether the model has convention A; the three members below are for
  // such models only (the others throw std::logic_error).
  virtual bool hasConventionA() const { return false; }
  // The same model at another nominal background, for convention A's window.
  virtual std::unique_ptr<CountModel> atBackground(double background) const;
  // The largest upper limit of n over the window of backgrounds
  // (backgroundWindow: this model's background first, b + 1 last), given
  // the limits at its two ends (NaN where no mu accepts n at the last):
  // over its grid points or, with the Supremum reading, over every b' in it.
  virtual double windowUpperLimit(int n, double cl, const std::vector<double>& window,
                                  WindowReading reading, double fromLimit, double toLimit) const;
  // Convention A raises the limits of counts up to this one at most, over a
  // window that ends at `windowEnd`.
  virtual int highestCountRaised(double windowEnd) const;
};

// The models of one computation, one per nominal background, sharing what
// they can. The one place where the model is chosen: the known background
// scaled by the efficiency when both widths are 0, the averaged likelihood
// otherwise.
class CountModels {
 public:
  // Throws std::invalid_argument for uncertainties checkUncertainties
  // refuses, std::length_error beyond any reach. The models reach every
  // count up to largestCount, the counts of the no-signal weights of every
  // background up to largestBackground, every expected count up to
  // e largestSignal + largestBackground, and the counts a region or a limit
  // there reaches.
  CountModels(const Uncertainties& uncertainties, int largestCount, double largestSignal,
              double largestBackground);

  std::unique_ptr<CountModel> at(double background) const;

 private:
  Uncertainties uncertainties_;
  std::shared_ptr<const CountTables> tables_;  // for the known background
};

}  // namespace fctable
