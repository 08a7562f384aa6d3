// The values a number option accepts, and how the help and the refusals
// say them.
#pragma once

#include <string>

namespace fctable {

struct Bounds {
  enum class Ends {
    Closed,   // lowest to highest, both accepted
    OpenLow,  // above lowest, up to highest
    Open,     // strictly between them
  };
  double lowest = 0.0;
  double highest = 0.0;
  Ends ends = Ends::Closed;

  bool holds(double value) const;
};

// A bound as a user types it: the shortest digits that read back as it,
// without an exponent ("0.0001", not "1e-04").
std::string boundText(double bound);

// "0 to 1000", "above 0 and up to 1000" or "(0, 1)".
std::string boundsText(const Bounds& bounds);

// As a refusal names what is needed: "from 0 to 1000", and the others as
// boundsText.
std::string neededText(const Bounds& bounds);

// The bounds as percentages: "0% to 100%".
std::string percentBoundsText(const Bounds& bounds);

}  // namespace fctable
