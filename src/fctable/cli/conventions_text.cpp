/*
 * Builds the text and JSON that say which model and which conventions A and B produced a result.
 * When hasModel holds, widthsText gives the model prefix for both the long line and the short plot
 * note. The applied scope then chooses the conventions part: Regions and None name neither A nor
 * B, and Averages adds B. For any other scope, the long line says B does not apply and the note
 * omits B. conventionsJson and uncertaintiesJson give the same facts as fields.
 */
#include "conventions_text.h"

#include "decimal_text.h"

namespace fctable {
namespace {

// Widths are held as fractions: 0.2 prints as 20%.
std::string percentOf(double width) { return shortestDecimal(width * 100.0) + "%"; }

const char* shapeName(UncertaintyShape shape) {
  return shape == UncertaintyShape::Gauss ? "gauss" : "lognormal";
}

const char* orderingName(Ordering ordering) {
  return ordering == Ordering::Hill ? "hill" : "conrad";
}

// "efficiency 0.8 +- 20%, background b +- 10%" (the parts that are not
// plain).
std::string widthsText(const Uncertainties& uncertainties, bool shortForm) {
  std::string text;
  const bool efficiencyShown =
      uncertainties.efficiency != 1.0 || uncertainties.efficiencyWidth > 0.0;
  if (efficiencyShown) {
    text += "efficiency";
    // The short form drops an efficiency value of 1, so efficiency 1 with width 0.2 gives
    // "efficiency +- 20%" instead of "efficiency 1 +- 20%".
    if (uncertainties.efficiency != 1.0 || !shortForm) {
      text += " " + shortestDecimal(uncertainties.efficiency);
    }
    if (uncertainties.efficiencyWidth > 0.0) {
      text += " +- " + percentOf(uncertainties.efficiencyWidth);
    }
  }
  if (uncertainties.backgroundWidth > 0.0) {
    // The comma appears only after an efficiency part; with no efficiency shown, the text starts
    // at the background.
    text += std::string(efficiencyShown ? ", " : "") + (shortForm ? "b" : "background b") +
            " +- " + percentOf(uncertainties.backgroundWidth);
  }
  return text;
}

}  // namespace

bool hasModel(const Uncertainties& uncertainties) {
  // A known model at efficiency 1 is the plain one and gets no model prefix.
  return !uncertainties.known() || uncertainties.efficiency != 1.0;
}

std::string conventionsLine(const AppliedConventions& applied,
                            const Uncertainties& uncertainties) {
  std::string model;
  if (hasModel(uncertainties)) {
    model = "model: " + widthsText(uncertainties, false);
    // Shape and ordering are printed only with an uncertainty, so a known model with another
    // efficiency shows just its efficiency.
    if (!uncertainties.known()) {
      model += uncertainties.shape == UncertaintyShape::Gauss ? " (gauss, truncated at 0)"
                                                              : " (lognormal)";
      model += ", ordering " + std::string(orderingName(uncertainties.ordering));
    }
    model += "; ";
  }
  if (applied.scope == ConventionScope::Regions) {
    return model + "conventions: none apply (the acceptance regions are the construction itself)";
  }
  if (applied.scope == ConventionScope::None) {
    return model + "conventions: none apply (A and B belong to the Poisson count)";
  }
  std::string line = model + "conventions: ";
  // A is reported off when the model has no convention A, before nonIncreasing is looked at.
  if (!applied.modelHasConventionA) {
    line += "A off (it does not apply to this model)";
  } else if (applied.nonIncreasing) {
    line += applied.reading == WindowReading::Grid
                ? "A on (each upper limit the largest over b' in [b, b+1], b' grid step " +
                      shortestDecimal(applied.backgroundStep) + ")"
                : std::string("A on (each upper limit the supremum over b' in [b, b+1])");
  } else {
    line += "A off (upper limits as constructed at b)";
  }
  if (applied.scope == ConventionScope::Averages) {
    line += applied.roundLimits ? ", B on (each upper limit rounded to 0.01 before averaging)"
                                : ", B off (upper limits not rounded before averaging)";
  } else {
    line += ", B does not apply to intervals";
  }
  return line;
}

std::string conventionsNote(const AppliedConventions& applied,
                            const Uncertainties& uncertainties) {
  std::string model;
  if (hasModel(uncertainties)) {
    model = widthsText(uncertainties, true);
    if (!uncertainties.known()) {
      model += ", " + std::string(shapeName(uncertainties.shape)) + ", " +
               orderingName(uncertainties.ordering);
    }
    model += "; ";
  }
  if (applied.scope == ConventionScope::Regions || applied.scope == ConventionScope::None) {
    return model + "conventions: none apply";
  }
  // Unlike conventionsLine, the note does not check modelHasConventionA: it reports A from
  // nonIncreasing alone.
  std::string note =
      model +
      (!applied.nonIncreasing ? std::string("conventions: A off")
      : applied.reading == WindowReading::Grid
          ? "conventions: A on (b' grid step " + shortestDecimal(applied.backgroundStep) + ")"
          : std::string("conventions: A on (supremum over b')"));
  if (applied.scope == ConventionScope::Averages) note += applied.roundLimits ? ", B on" : ", B off";
  return note;
}

Json conventionsJson(const AppliedConventions& applied) {
  Json fields = Json::object();
  // Regions and None give an empty object, not null.
  if (applied.scope == ConventionScope::Regions || applied.scope == ConventionScope::None) {
    return fields;
  }
  fields["non_increasing"] = applied.nonIncreasing;
  if (applied.nonIncreasing) {
    const bool grid = applied.reading == WindowReading::Grid;
    fields["window_reading"] = grid ? "grid" : "supremum";
    if (grid) fields["background_step"] = applied.backgroundStep;
  }
  if (applied.scope == ConventionScope::Averages) fields["round_limits"] = applied.roundLimits;
  return fields;
}

Json uncertaintiesJson(const Uncertainties& uncertainties) {
  // The widths are written as the fractions they are held in, not as percentages.
  return {{"efficiency", uncertainties.efficiency},
          {"efficiency_uncertainty", uncertainties.efficiencyWidth},
          {"background_uncertainty", uncertainties.backgroundWidth},
          {"shape", shapeName(uncertainties.shape)},
          {"ordering", orderingName(uncertainties.ordering)}};
}

}  // namespace fctable
