// The physical range of a Gaussian measurement, and what its options
// cannot be together.
#include "gaussian_options.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "decimal_text.h"
#include "number_list.h"

namespace fctable {

void readRange(const OptionSpec& spec, const std::string& text, GaussianMeasurement& measurement) {
  const std::string_view typed = text;
  // Only the first colon splits the text; without one, low and high stay empty and the text is
  // rejected below.
  const std::size_t colon = typed.find(':');
  std::optional<double> low;
  std::optional<double> high;
  if (colon != std::string_view::npos) {
    low = parseNumber(typed.substr(0, colon));
    const std::string_view end = typed.substr(colon + 1);
    // Only HI may be the word inf: "0:inf" gives low 0 and high infinity.
    high = end == "inf" ? std::numeric_limits<double>::infinity() : parseNumber(end);
  }
  // The row must have bounds, as the dereference needs them.
  const Bounds& bounds = *spec.bounds;
  // An infinite HI is exempt from the bounds check, so "0:inf" is taken even when the bounds end
  // below infinity; HI must still be above LO.
  const bool taken = low && high && bounds.holds(*low) && *high > *low &&
                     (std::isinf(*high) || bounds.holds(*high));
  if (!taken) {
    const std::string name(messageName(spec));
    throw UsageError("option " + name + " needs a range LO:HI, LO below HI, each " +
                     neededText(bounds) + " (HI may be inf), not '" + text + "'; give e.g. " +
                     name + " " + spec.example + " or " + name + " 0:inf");
  }
  // Adding 0.0 turns a typed -0 into +0, so rangeText shows "0:1" rather than "-0:1".
  measurement.low = *low + 0.0;
  measurement.high = *high;
}

// Writes the range as readRange reads it, an infinite high as "inf", so the text can be given back
// to --range.
std::string rangeText(const GaussianMeasurement& measurement) {
  return shortestDecimal(measurement.low) + ":" +
         (std::isinf(measurement.high) ? std::string("inf") : shortestDecimal(measurement.high));
}

void checkGaussianOptions(const Options& options) {
  // Only the Gaussian belt and coverage are checked; every other command passes unchecked.
  if (options.command != Command::GaussianBelt && options.command != Command::GaussianCoverage) {
    return;
  }
  const std::string name(commandName(options.command));
  // Zero levels fail here as well as two or more; the message names the --mu example of this
  // command.
  if (options.levels.size() != 1) {
    const OptionSpec& mus = *findOption(options.command, "--mu");
    throw UsageError(name + " takes one confidence level, not " +
                     std::to_string(options.levels.size()) + "; run 'fc-table " + name +
                     " --gaussian --cl 90% --mu " + mus.example + "' once for each");
  }
  for (const double mu : options.mus) {
    // The ends of the range are allowed; with an infinite high only the low end can reject a mean.
    if (mu < options.measurement.low || mu > options.measurement.high) {
      throw UsageError("option --mu gives " + shortestDecimal(mu) + ", outside the range of mu " +
                       rangeText(options.measurement) + "; give means within it, or another " +
                       "--range");
    }
  }
}

}  // namespace fctable
