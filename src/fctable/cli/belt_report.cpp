// The acceptance regions of a belt as text, CSV or JSON.
#include "conventions_text.h"
#include "decimal_text.h"
#include "json_text.h"
#include "number_list.h"
#include "reports.h"
#include "text_table.h"

namespace fctable {
namespace {

// The counts a region with a hole leaves out, "5 6"; empty without one.
std::string missingText(const BeltRegion& region) {
  std::string text;
  for (const int n : region.missing) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text;
}

bool anyHole(const Belt& belt) {
  for (const BeltRegion& region : belt.regions) {
    if (!region.missing.empty()) return true;
  }
  return false;
}

}  // namespace

std::string beltReport(const Belt& belt, const ReportStyle& style) {
  const std::string conventions = conventionsLine(belt.applied, style.uncertainties);
  switch (style.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Belt, style, belt.applied);
      document["b"] = belt.background;
      document["cl"] = belt.cl;
      Json results = Json::array();
      for (const BeltRegion& region : belt.regions) {
        Json row = {{"mu", region.mu},
                    {"n1", region.counts.low},
                    {"n2", region.counts.high},
                    {"probability", region.probability}};
        if (!region.missing.empty()) row["missing"] = region.missing;
        results.push_back(std::move(row));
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
      const bool holes = anyHole(belt);
      text += holes ? "mu,n1,n2,probability,missing\n" : "mu,n1,n2,probability\n";
      for (const BeltRegion& region : belt.regions) {
        text += givenValue(region.mu) + "," + std::to_string(region.counts.low) + "," +
                std::to_string(region.counts.high) + "," +
                fixedDecimals(region.probability, style.digits) +
                (holes ? "," + missingText(region) : std::string()) + "\n";
      }
      return text;
    }
    case OutputFormat::Text:
      break;
  }
  // With uncertainties a region can leave out counts between n1 and n2: a
  // last column names them, and the probability is that of the region.
  const bool holes = anyHole(belt);
  TextTable table;
  if (holes) {
    table.addRow({"mu", "n1", "n2", "P(region)", "hole (counts left out)"});
  } else {
    table.addRow({"mu", "n1", "n2", "P(n1..n2)"});
  }
  for (const BeltRegion& region : belt.regions) {
    std::vector<std::string> row{givenValue(region.mu), std::to_string(region.counts.low),
                                 std::to_string(region.counts.high),
                                 fixedDecimals(region.probability, style.digits)};
    if (holes) row.push_back(missingText(region));
    table.addRow(row);
  }
  return textHeading("Acceptance regions [n1, n2] of the " + percentText(belt.cl) +
                         " CL belt, b = " + givenValue(belt.background),
                     conventions) +
         table.text();
}

}  // namespace fctable
