// How every output says which conventions made it.
#pragma once

#include <string>

#include "json_text.h"
#include "sensitivities.h"

namespace fctable {

// Which conventions a result depends on: averages of upper limits (A and
// B), intervals (A; B only rounds before averaging) or the acceptance
// regions alone (none). Convention A is read on the b' grid or as the
// supremum over b'.
enum class ConventionScope { Averages, Intervals, Regions };

// "conventions: A on (...), B on (...)": one line, no newline.
std::string conventionsLine(const Conventions& conventions, ConventionScope scope);

// The same, short enough for a plot: "conventions: A on (b' grid step
// 0.002), B on" or "conventions: A on (supremum over b'), B on".
std::string conventionsNote(const Conventions& conventions, ConventionScope scope);

// The conventions used, as JSON fields: non_increasing, window_reading
// ("grid" or "supremum", when A is on), background_step (grid reading),
// round_limits (averages only); empty for regions.
Json conventionsJson(const Conventions& conventions, ConventionScope scope);

}  // namespace fctable
