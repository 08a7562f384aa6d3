// The density of a nuisance parameter (the true efficiency or background)
// around its nominal value, on the variable its integrals are taken over.
#pragma once

#include "fcsens/uncertainties.h"

namespace fctable {

struct NuisanceDensity {
  // The integrals run over x = v for a Gaussian, x = log v for a log-normal.
  bool logScale;
  double centre;  // of the normal density in x
  double width;
  double scale;   // 1 / (width sqrt(2 pi) times the mass kept by the truncation)
  // The range of x: 10 standard deviations each side, cut at v = 0.
  double from;
  double to;
  double mean;  // of v

  double value(double x) const;
  // The density in x.
  double density(double x) const;
};

// The density of mean `nominal` and standard deviation relativeWidth times
// it (before a Gaussian's truncation at zero). Needs nominal > 0 and
// relativeWidth > 0.
NuisanceDensity nuisanceDensity(double nominal, double relativeWidth, UncertaintyShape shape);

}  // namespace fctable
