// Which of the conventions asked for a result is made under.
#include "fcsens/conventions.h"

namespace fctable {

AppliedConventions applyConventions(const Conventions& asked, ConventionScope scope,
                                    bool modelHasConventionA) {
  AppliedConventions applied;
  applied.scope = scope;
  // Regions records nothing beyond the scope; None adds only whether the model has convention A.
  if (scope == ConventionScope::Regions) return applied;
  applied.modelHasConventionA = modelHasConventionA;
  if (scope == ConventionScope::None) return applied;
  // Convention A is applied only when asked and the model has it; its reading and, for the Grid
  // reading only, its step are copied just then, and limit rounding only for averages.
  applied.nonIncreasing = asked.nonIncreasing && modelHasConventionA;
  if (applied.nonIncreasing) {
    applied.reading = asked.reading;
    if (asked.reading == WindowReading::Grid) applied.backgroundStep = asked.backgroundStep;
  }
  applied.roundLimits = scope == ConventionScope::Averages && asked.roundLimits;
  return applied;
}

}  // namespace fctable
