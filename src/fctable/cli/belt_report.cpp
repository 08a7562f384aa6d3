// The acceptance regions of a belt as text, CSV or JSON.
#include "conventions_text.h"
#include "decimal_text.h"
#include "json_text.h"
#include "number_list.h"
#include "reports.h"
#include "text_table.h"

namespace fctable {

std::string beltReport(const BeltResult& belt, const ReportStyle& style) {
  const std::string conventions = conventionsLine(style.conventions, ConventionScope::Regions);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Belt, style, ConventionScope::Regions);
      document["b"] = belt.background;
      document["cl"] = belt.cl;
      Json results = Json::array();
      for (const BeltRegion& region : belt.regions) {
        results.push_back({{"mu", region.mu},
                           {"n1", region.counts.low},
                           {"n2", region.counts.high},
                           {"probability", region.probability}});
      }
      document["results"] = std::move(results);
      return jsonText(document);
    }
    case OutputFormat::Csv: {
      std::string text = csvCommentLine(
          Command::Belt,
          "acceptance region [n1, n2] of each mu and its probability P(n1..n2 | mu + b), b = " +
              givenValue(belt.background) + ", cl = " + givenValue(belt.cl),
          conventions);
      text += "mu,n1,n2,probability\n";
      for (const BeltRegion& region : belt.regions) {
        text += givenValue(region.mu) + "," + std::to_string(region.counts.low) + "," +
                std::to_string(region.counts.high) + "," +
                fixedDecimals(region.probability, style.digits) + "\n";
      }
      return text;
    }
    case OutputFormat::Text:
      break;
  }
  TextTable table;
  table.addRow({"mu", "n1", "n2", "P(n1..n2)"});
  for (const BeltRegion& region : belt.regions) {
    table.addRow({givenValue(region.mu), std::to_string(region.counts.low),
                  std::to_string(region.counts.high),
                  fixedDecimals(region.probability, style.digits)});
  }
  return textHeading("Acceptance regions [n1, n2] of the " + percentText(belt.cl) +
                         " CL belt, b = " + givenValue(belt.background),
                     conventions) +
         table.text();
}

}  // namespace fctable
