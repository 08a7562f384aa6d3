// The lines every report starts with.
#include "decimal_text.h"
#include "reports.h"

namespace fctable {

// The model is added only when the style's uncertainties have one, so a report computed for a
// known background carries just the command's document and its conventions.
Json reportDocument(Command command, const ReportStyle& style, const AppliedConventions& applied) {
  Json document = jsonDocument(command);
  document["conventions"] = conventionsJson(applied);
  if (hasModel(style.uncertainties)) document["model"] = uncertaintiesJson(style.uncertainties);
  return document;
}

std::string csvCommentLine(Command command, const std::string& what,
                           const std::string& conventions) {
  // FCTABLE_VERSION must be a string literal, since it is joined to "# fc-table " by
  // adjacent-literal concatenation. The std::string around the command name is what starts
  // run-time concatenation.
  return "# fc-table " FCTABLE_VERSION " " + std::string(commandName(command)) + ": " + what +
         "; " + conventions + "\n";
}

std::string textHeading(const std::string& title, const std::string& conventions) {
  return title + "\n" + conventions + "\n\n";
}

std::string givenValue(double value) { return shortestDecimal(value); }

}  // namespace fctable
