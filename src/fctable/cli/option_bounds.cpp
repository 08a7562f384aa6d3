/*
 * Decides whether a number lies within an option's bounds and writes those bounds as text for the
 * help and for refusals. Bounds::holds picks its comparisons by the kind of ends. boundText prints
 * one bound in fixed notation, and boundsText, neededText and percentBoundsText build their
 * phrases from it.
 */
#include "option_bounds.h"

#include <charconv>

#include "number_list.h"

namespace fctable {

bool Bounds::holds(double value) const {
  switch (ends) {
    case Ends::Closed:
      return value >= lowest && value <= highest;
    case Ends::OpenLow:
      return value > lowest && value <= highest;
    case Ends::Open:
      break;
  }
  return value > lowest && value < highest;
}

std::string boundText(double bound) {
  // Fixed notation with no precision gives the shortest digits that read back exactly; the
  // smallest subnormal, 5e-324, takes about 326 characters in this form, within the 400.
  char buffer[400];  // the fixed digits of the largest double, and more
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, bound, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string boundsText(const Bounds& bounds) {
  const std::string lowest = boundText(bounds.lowest);
  const std::string highest = boundText(bounds.highest);
  switch (bounds.ends) {
    case Bounds::Ends::Closed:
      return lowest + " to " + highest;
    case Bounds::Ends::OpenLow:
      return "above " + lowest + " and up to " + highest;
    case Bounds::Ends::Open:
      break;
  }
  return "(" + lowest + ", " + highest + ")";
}

std::string neededText(const Bounds& bounds) {
  return (bounds.ends == Bounds::Ends::Closed ? "from " : "") + boundsText(bounds);
}

std::string percentBoundsText(const Bounds& bounds) {
  return percentText(bounds.lowest) + " to " + percentText(bounds.highest);
}

}  // namespace fctable
