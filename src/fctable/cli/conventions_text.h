// How every output says which conventions made it.
#pragma once

#include <string>

#include "json_text.h"
#include "sensitivities.h"

namespace fctable {

// Which conventions a result depends on: averages of upper limits (A, B and
// the mu step), intervals (A and the mu step; B only rounds before
// averaging) or the acceptance regions alone (none).
enum class ConventionScope { Averages, Intervals, Regions };

// "conventions: A on (...), B on (...), mu step 0.005": one line, no newline.
std::string conventionsLine(const Conventions& conventions, ConventionScope scope);

// The same, short enough for a plot: "conventions: A on (b' step 0.002),
// B on, mu step 0.005".
std::string conventionsNote(const Conventions& conventions, ConventionScope scope);

// The conventions used, as JSON fields: non_increasing, background_step
// (when A is on), round_limits (averages only), mu_step; empty for regions.
Json conventionsJson(const Conventions& conventions, ConventionScope scope);

}  // namespace fctable
