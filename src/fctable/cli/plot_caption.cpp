/*
 * Builds a plot's descriptive text from the model's Uncertainties: a subtitle giving the
 * efficiency and the widths, the background's name and axis label, and a caption. The caption
 * names the Poisson mean, what the likelihood is averaged over and, through conventionsNote, the
 * conventions applied. Widths are fractions shown as percents, so a width of 0.5 reads ± 50%.
 */
#include "plot_caption.h"

#include "conventions_text.h"
#include "decimal_text.h"

namespace fctable {

std::string modelSubtitle(const Uncertainties& uncertainties) {
  std::string text;
  // The efficiency part appears when the efficiency differs from 1 or has a width; efficiency 0.8
  // with width 0.5 gives "efficiency 0.8 ± 50%".
  if (uncertainties.efficiency != 1.0 || uncertainties.efficiencyWidth > 0.0) {
    text = "efficiency";
    if (uncertainties.efficiency != 1.0) text += " " + shortestDecimal(uncertainties.efficiency);
    if (uncertainties.efficiencyWidth > 0.0) {
      text += " ± " + shortestDecimal(uncertainties.efficiencyWidth * 100.0) + "%";
    }
  }
  if (uncertainties.backgroundWidth > 0.0) {
    text += std::string(text.empty() ? "" : ", ") + "background ± " +
            shortestDecimal(uncertainties.backgroundWidth * 100.0) + "%";
  }
  // The 1σ note is added whenever known() is false, after whatever the widths above produced.
  if (!uncertainties.known()) {
    text += uncertainties.shape == UncertaintyShape::Gauss ? " (1σ, Gaussian truncated at 0)"
                                                           : " (1σ, log-normal)";
  }
  return text;
}

std::string backgroundName(const Uncertainties& uncertainties) {
  return uncertainties.backgroundWidth > 0.0 ? "nominal b" : "b";
}

std::string plotCaption(const AppliedConventions& applied, const Uncertainties& uncertainties) {
  // The mean is written μ + b only for an efficiency of exactly 1 with no width; otherwise it
  // shows ε.
  const bool efficiencyOne =
      uncertainties.efficiency == 1.0 && uncertainties.efficiencyWidth == 0.0;
  std::string caption =
      std::string("Poisson count n of mean ") + (efficiencyOne ? "μ + b" : "εμ + b");
  if (uncertainties.known()) {
    if (!efficiencyOne) caption += ", ε = " + shortestDecimal(uncertainties.efficiency);
    caption += ", b known";
  } else {
    const bool both = uncertainties.efficiencyWidth > 0.0 && uncertainties.backgroundWidth > 0.0;
    // Names what is averaged over: ε and b when both have widths, otherwise ε if it has a width,
    // otherwise b.
    caption += std::string(", likelihood averaged over ") +
               (both ? "ε and b" : uncertainties.efficiencyWidth > 0.0 ? "ε" : "b") +
               (uncertainties.ordering == Ordering::Hill ? ", Hill's ordering"
                                                         : ", Conrad et al.'s ordering");
  }
  return caption + "; " + conventionsNote(applied);
}

std::string backgroundAxisLabel(const Uncertainties& uncertainties) {
  return std::string(uncertainties.backgroundWidth > 0.0 ? "nominal background b" : "background b") +
         " (events)";
}

}  // namespace fctable
