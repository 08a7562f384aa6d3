// The lines every report starts with.
#include "decimal_text.h"
#include "reports.h"

namespace fctable {

Json reportDocument(Command command, const ReportStyle& style, ConventionScope scope) {
  Json document = jsonDocument(command);
  Conventions conventions = style.conventions;
  // Convention A is not applied with an uncertainty.
  if (!style.uncertainties.known()) conventions.nonIncreasing = false;
  document["conventions"] = conventionsJson(conventions, scope);
  if (hasModel(style.uncertainties)) document["model"] = uncertaintiesJson(style.uncertainties);
  return document;
}

std::string csvCommentLine(Command command, const std::string& what,
                           const std::string& conventions) {
  return "# fc-table " FCTABLE_VERSION " " + std::string(commandName(command)) + ": " + what +
         "; " + conventions + "\n";
}

std::string textHeading(const std::string& title, const std::string& conventions) {
  return title + "\n" + conventions + "\n\n";
}

std::string givenValue(double value) { return shortestDecimal(value); }

}  // namespace fctable
