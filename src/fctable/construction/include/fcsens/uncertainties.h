// The model of the observed count: its efficiency and the systematic
// uncertainties of the efficiency and the background (J. Conrad et al.,
// PRD 67 (2003) 012002; G.C. Hill, PRD 67 (2003) 118101). The count n is
// Poisson with mean e mu + c, the true efficiency e and background c drawn
// independently from densities around their nominal values.
#pragma once

namespace fctable {

enum class UncertaintyShape {
  // A normal density centred at the nominal value with standard deviation
  // the relative width times it, truncated at zero and renormalised (its
  // mean lies a little above the nominal value).
  Gauss,
  // The log-normal density whose mean and standard deviation are the
  // nominal value and the relative width times it.
  LogNormal,
};

// The denominator of the ranking ratio R(n, mu) = q(n | mu) / q_best(n).
enum class Ordering {
  // P(n | max(n, b)): the un-averaged likelihood at its best signal, as Hill
  // proposes. Intervals do not shrink as the efficiency width grows.
  Hill,
  // The largest q(n | mu) over mu >= 0, as Conrad et al. do.
  Conrad,
};

struct Uncertainties {
  double efficiency = 1.0;       // nominal; the expected count is e mu + c
  double efficiencyWidth = 0.0;  // relative: the standard deviation / nominal
  double backgroundWidth = 0.0;
  UncertaintyShape shape = UncertaintyShape::Gauss;
  Ordering ordering = Ordering::Hill;

  // Both widths zero: the known-background construction, scaled by the
  // efficiency.
  bool known() const { return efficiencyWidth == 0.0 && backgroundWidth == 0.0; }
  bool operator==(const Uncertainties&) const = default;
};

// The largest nominal background with an uncertainty: the averaged
// likelihood's walks are measured and tested up to here, and beyond it one
// value can take minutes (the known background reaches 10^6).
inline constexpr double kMaxUncertainBackground = 1000.0;

// Throws std::invalid_argument unless the efficiency is positive and finite
// and each width is in [0, 1]; a log-normal needs a width above 0 (a width
// of 0 leaves its value known).
void checkUncertainties(const Uncertainties& uncertainties);

}  // namespace fctable
