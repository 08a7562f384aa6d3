// How every output says which conventions made it.
#pragma once

#include <string>

#include "json_text.h"
#include "fcsens/conventions.h"
#include "fcsens/uncertainties.h"

namespace fctable {

// "conventions: A on (...), B on (...)", as the result was made, or
// "conventions: none apply (...)": one line, no newline. With an
// efficiency other than 1 or an uncertainty it starts with the model:
// "model: efficiency 1 +- 20%, background b +- 10% (gauss, truncated at 0),
// ordering hill; conventions: A off (...), ...".
std::string conventionsLine(const AppliedConventions& applied,
                            const Uncertainties& uncertainties = {});

// The same, short enough for a plot: "conventions: A on (b' grid step
// 0.002), B on" or "conventions: A on (supremum over b'), B on", after
// "efficiency +- 20%, b +- 10%, gauss, hill; " with uncertainties.
std::string conventionsNote(const AppliedConventions& applied,
                            const Uncertainties& uncertainties = {});

// The conventions used, as JSON fields: non_increasing, window_reading
// ("grid" or "supremum", when A is on), background_step (grid reading),
// round_limits (averages only); empty for regions and where none apply.
Json conventionsJson(const AppliedConventions& applied);

// The model with an efficiency other than 1 or an uncertainty, as JSON:
// efficiency, efficiency_uncertainty, background_uncertainty, shape and
// ordering; null otherwise.
Json uncertaintiesJson(const Uncertainties& uncertainties);

// Whether the model is more than the known background and efficiency 1.
bool hasModel(const Uncertainties& uncertainties);

}  // namespace fctable
