#include "conventions_text.h"

#include "decimal_text.h"

namespace fctable {

std::string conventionsLine(const Conventions& conventions, ConventionScope scope) {
  if (scope == ConventionScope::Regions) {
    return "conventions: none apply (the acceptance regions are the construction itself)";
  }
  std::string line = "conventions: ";
  if (conventions.nonIncreasing) {
    line += conventions.reading == WindowReading::Grid
                ? "A on (each upper limit the largest over b' in [b, b+1], b' grid step " +
                      shortestDecimal(conventions.backgroundStep) + ")"
                : std::string("A on (each upper limit the supremum over b' in [b, b+1])");
  } else {
    line += "A off (upper limits as constructed at b)";
  }
  if (scope == ConventionScope::Averages) {
    line += conventions.roundLimits ? ", B on (each upper limit rounded to 0.01 before averaging)"
                                    : ", B off (upper limits not rounded before averaging)";
  } else {
    line += ", B does not apply to intervals";
  }
  return line;
}

std::string conventionsNote(const Conventions& conventions, ConventionScope scope) {
  if (scope == ConventionScope::Regions) return "conventions: none apply";
  std::string note =
      !conventions.nonIncreasing ? std::string("conventions: A off")
      : conventions.reading == WindowReading::Grid
          ? "conventions: A on (b' grid step " + shortestDecimal(conventions.backgroundStep) + ")"
          : std::string("conventions: A on (supremum over b')");
  if (scope == ConventionScope::Averages) note += conventions.roundLimits ? ", B on" : ", B off";
  return note;
}

Json conventionsJson(const Conventions& conventions, ConventionScope scope) {
  Json fields = Json::object();
  if (scope == ConventionScope::Regions) return fields;
  fields["non_increasing"] = conventions.nonIncreasing;
  if (conventions.nonIncreasing) {
    const bool grid = conventions.reading == WindowReading::Grid;
    fields["window_reading"] = grid ? "grid" : "supremum";
    if (grid) fields["background_step"] = conventions.backgroundStep;
  }
  if (scope == ConventionScope::Averages) fields["round_limits"] = conventions.roundLimits;
  return fields;
}

}  // namespace fctable
