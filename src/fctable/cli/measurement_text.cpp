/*
 * Formats a GaussianMeasurement's sigma and mu range for text lines, plot notes and JSON, each
 * joined to its conventions text. The line and the note share one parameters string. The JSON
 * document is reportDocument's fields followed by a model field.
 */
#include "measurement_text.h"

#include <cmath>

#include "conventions_text.h"
#include "decimal_text.h"

namespace fctable {
namespace {

// "sigma 1, mu in [0, inf)" or "sigma 0.5, mu in [0, 1]".
std::string parameters(const GaussianMeasurement& measurement) {
  // An infinite upper limit is written "inf)" with an open bracket; a finite one closes with "]".
  const bool open = std::isinf(measurement.high);
  return "sigma " + shortestDecimal(measurement.sigma) + ", mu in [" +
         shortestDecimal(measurement.low) + ", " +
         (open ? std::string("inf)") : shortestDecimal(measurement.high) + "]");
}

}  // namespace

std::string measurementLine(const GaussianMeasurement& measurement,
                            const AppliedConventions& applied) {
  return "model: Gaussian measurement, " + parameters(measurement) + "; " +
         conventionsLine(applied);
}

std::string measurementNote(const GaussianMeasurement& measurement,
                            const AppliedConventions& applied) {
  return "Gaussian, " + parameters(measurement) + "; " + conventionsNote(applied);
}

Json measurementJson(const GaussianMeasurement& measurement) {
  // mu_high goes in as the double it is; jsonText writes an infinite one as null.
  return {{"measurement", "gaussian"},
          {"sigma", measurement.sigma},
          {"mu_low", measurement.low},
          {"mu_high", measurement.high}};
}

Json measurementDocument(Command command, const ReportStyle& style,
                         const GaussianMeasurement& measurement,
                         const AppliedConventions& applied) {
  Json document = reportDocument(command, style, applied);
  document["model"] = measurementJson(measurement);
  return document;
}

}  // namespace fctable
