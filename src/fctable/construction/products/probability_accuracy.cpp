// The rounding of reported probabilities to their accuracy.
#include "fcsens/probability_accuracy.h"

#include <cmath>

namespace fctable {

double roundedToAccuracy(double probability, double accuracy) {
  // A whole number of steps per unit, exact in a double; the quotient of
  // two exact values is the double nearest the decimal multiple.
  const double steps = std::round(1.0 / accuracy);
  return std::round(probability * steps) / steps;
}

}  // namespace fctable
