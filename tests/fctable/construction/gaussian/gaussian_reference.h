// A slow, independent reference for the Gaussian measurement: the ordering
// ratio evaluated from its definition, each region found by bisection in x
// and in its threshold, each interval by a scan of mu refined by bisection.
// It shares nothing with the construction but the measurement's fields.
#pragma once

#include <vector>

#include "fcsens/gaussian.h"

namespace fctable::testing {

// -2 log R(x) at mu: ((x - mu)^2 - (x - mu_best)^2) / sigma^2, mu_best the
// value of the range nearest to x.
double orderingDistance(const GaussianMeasurement& measurement, double mu, double x);

// P(from <= x <= to | mu) from std::erfc.
double referenceProbability(const GaussianMeasurement& measurement, double mu, double from,
                            double to);

struct ReferenceRegion {
  double x1;
  double x2;
};

// The region {x : orderingDistance <= c} of probability cl: one end by
// bisection in x until the region holds cl, the other by bisection where
// the distance is the same (an end more than 1e4 sigma out is infinite).
// For levels of 50% and more.
ReferenceRegion referenceRegion(const GaussianMeasurement& measurement, double mu, double cl);

struct ReferenceStretch {
  double from;
  double to;
};

// The mu whose reference region holds x: the range scanned in steps of
// `step` sigma (up to x + 8 sigma for an open range), each run of accepted
// points a stretch whose ends are refined by bisection between the points.
std::vector<ReferenceStretch> referenceAccepted(const GaussianMeasurement& measurement, double x,
                                                double cl, double step);

}  // namespace fctable::testing
