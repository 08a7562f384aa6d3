// A slow, plain reference for Feldman-Cousins intervals with systematic
// uncertainties on the efficiency and the background (Conrad et al. 2003,
// Hill 2003), written for the tests only. The count n is Poisson(e s + c),
// with e and c drawn independently around their nominal values; the averaged
// likelihood q(n|s) is a direct nested Gauss-Legendre integral over e and c.
#pragma once

#include <vector>

namespace fctable::reference {

// The density of e or c around its nominal value, with standard deviation
// width * nominal. Gauss: a normal truncated at zero and renormalised.
// LogNormal: the log-normal with that mean and standard deviation.
// A width or nominal of 0 makes the value exact.
enum class Shape { Gauss, LogNormal };

// The denominator D(n) of the ordering ratio q(n|s) / D(n).
// Hill: Poisson(n | max(n, b)), the likelihood at nominal values maximised
// over s. Conrad: the maximum over s >= 0 of q(n|s) itself.
enum class Ordering { Hill, Conrad };

struct UncertainCase {
  double background;
  double efficiencyWidth;
  double backgroundWidth;
  Shape shape = Shape::Gauss;
  Ordering ordering = Ordering::Hill;
  double efficiency = 1.0;
  double cl = 0.9;
};

struct ReferenceInterval {
  int n;
  double lower;
  double upper;
};

// One case with its quadrature nodes and the denominators found so far.
// Throws std::invalid_argument on a case or argument out of range.
class UncertainReference {
 public:
  // nodes: Gauss-Legendre points per uncertain dimension (32, 48, 64, 96 or 128).
  explicit UncertainReference(const UncertainCase& uncertainCase, int nodes = 64);

  // q(n|s).
  double likelihood(int n, double s) const;

  // q(m|s) for m = 0..M, where M >= minCount and the mass beyond M is below 1e-12.
  std::vector<double> likelihoods(double s, int minCount = 0) const;

  // D(n) of the case's ordering.
  double denominator(int n);

  // The counts accepted at s, increasing (the region may have a hole).
  std::vector<int> region(double s);

  // The interval of every n = 0..maxCount: the smallest and the largest
  // accepted s, to 1e-7. Throws std::runtime_error if some n is never accepted.
  std::vector<ReferenceInterval> intervals(int maxCount);

 private:
  struct Node {
    double value;
    double weight;
  };

  // Whether each count m = 0..max(minCount, M) is accepted at s; ratios and
  // the smallest accepted ratio are returned too when asked for.
  std::vector<bool> acceptance(double s, int minCount, std::vector<double>* ratios = nullptr,
                               double* smallestAcceptedRatio = nullptr);
  double maximumLikelihood(int n) const;

  UncertainCase case_;
  std::vector<Node> efficiencyNodes_;
  std::vector<Node> backgroundNodes_;
  std::vector<double> conradDenominators_;
};

// Shorthands that build an UncertainReference with the default nodes.
double averagedLikelihood(const UncertainCase& uncertainCase, int n, double s);
std::vector<ReferenceInterval> referenceIntervals(const UncertainCase& uncertainCase,
                                                  int maxCount);
std::vector<int> referenceRegion(const UncertainCase& uncertainCase, double s);

}  // namespace fctable::reference
