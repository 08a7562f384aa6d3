/*
 * Computes and writes `interval --pairs`. The rows n,b are read, and their indices are grouped by
 * background. Each background is one unit of work handed to the PassRunner, and one
 * computeIntervals call gives the intervals of its distinct counts at every level. Results are
 * stored by row and then by level, so the report follows the file's row order whatever order the
 * units finish in. pairsReport writes one table row per row and level in text, CSV or JSON. Text
 * output also lists each interval whose accepted mu split into more than one stretch, with the
 * file line of its row.
 */
#include "interval_pairs.h"

#include <algorithm>
#include <map>

#include "count_pairs.h"
#include "decimal_text.h"
#include "number_list.h"
#include "report_table.h"
#include "reports.h"

namespace fctable {
namespace {

// Binary search for the position of value in a sorted, deduplicated vector. The caller only looks
// up counts that are in it, so the index is exact: for counts {2, 5, 9} and value 5 it returns 1.
std::size_t indexIn(const std::vector<int>& sorted, int value) {
  return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                                  sorted.begin());
}

// found[k][j]: the interval of pair k at level j. A unit of work per
// background: its distinct counts at every level.
std::vector<std::vector<CountInterval>> pairIntervals(const std::vector<CountPair>& pairs,
                                                      const Options& options,
                                                      const PassRunner& run) {
  // std::map orders the groups by ascending b, each holding its row indices in file order. Rows
  // with b = 3, 1, 3 give the groups 1: [1] and 3: [0, 2], so rows sharing a background share one
  // computation.
  std::map<double, std::vector<std::size_t>> pairsAt;
  for (std::size_t k = 0; k < pairs.size(); ++k) pairsAt[pairs[k].b].push_back(k);
  // Copied into a vector so that a unit number indexes its group directly.
  const std::vector<std::pair<double, std::vector<std::size_t>>> groups(pairsAt.begin(),
                                                                        pairsAt.end());
  // Each slot is filled only by the unit of its row's background, so units running at once write
  // disjoint rows.
  std::vector<std::vector<CountInterval>> found(pairs.size());
  run({groups.size(), 0, 100}, [&](std::size_t unit) {
    const auto& [background, members] = groups[unit];
    std::vector<int> counts;
    for (const std::size_t k : members) counts.push_back(pairs[k].n);
    // computeIntervals gets each count once and in order; rows repeating the same n and b read the
    // same interval.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    // With a single background the grid's first index is always 0; the second is the level and the
    // third the count's position in counts.
    const IntervalGrid grid =
        computeIntervals({counts, {background}, options.levels, options.conventions,
                          options.uncertainties});
    for (const std::size_t k : members) {
      for (std::size_t j = 0; j < options.levels.size(); ++j) {
        // Pushed level by level, so found[k][j] matches options.levels[j].
        found[k].push_back(grid.intervals[0][j][indexIn(counts, pairs[k].n)]);
      }
    }
  });
  return found;
}

std::string pairsReport(const std::vector<CountPair>& pairs,
                        const std::vector<std::vector<CountInterval>>& found,
                        const Options& options, const AppliedConventions& applied) {
  const ReportStyle style{options.format, options.digits, options.uncertainties};
  // The same columns as the grid report, except that cl is a Level column here.
  ReportTable table({{"b", "", ColumnKind::Given},
                     {"cl", "", ColumnKind::Level},
                     {"n", "", ColumnKind::Whole},
                     {"lower", "", ColumnKind::Fixed},
                     {"upper", "", ColumnKind::Fixed},
                     {"stretches", "", ColumnKind::Pairs, {"stretch", "from", "to"}}});
  std::string gaps;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    for (std::size_t j = 0; j < options.levels.size(); ++j) {
      const CountInterval& interval = found[k][j];
      std::vector<MuPair> stretches;
      std::string listed;
      for (const MuStretch& stretch : interval.stretches) {
        stretches.push_back({stretch.from, stretch.to});
        listed += " [" + fixedDecimals(stretch.from, style.digits) + ", " +
                  fixedDecimals(stretch.to, style.digits) + "]";
      }
      // Only an interval split into two or more stretches is listed, with its file line so that
      // the row can be found.
      if (interval.stretches.size() > 1) {
        gaps += "  line " + std::to_string(pairs[k].line) + ": b = " + givenValue(pairs[k].b) +
                ", " + percentText(options.levels[j]) + " CL, n = " + std::to_string(pairs[k].n) +
                ":" + listed + "\n";
      }
      table.addRow({pairs[k].b, options.levels[j], pairs[k].n, interval.lower, interval.upper,
                    std::move(stretches)});
    }
  }
  const std::string conventions = conventionsLine(applied, options.uncertainties);
  // A path of "-" means the rows came from standard input.
  const std::string source = *options.pairsPath == "-" ? "standard input" : *options.pairsPath;
  // JSON and CSV return here without the gap list, which only the text output carries.
  switch (options.format) {
    case OutputFormat::Json: {
      Json document = reportDocument(Command::Interval, style, applied);
      document["results"] = table.json();
      return jsonText(document);
    }
    case OutputFormat::Csv:
      return csvCommentLine(Command::Interval,
                            "interval [lower, upper] of mu for each row n,b of " + source +
                                " in its order, at each level cl, one row per stretch of "
                                "accepted mu [from, to]",
                            conventions) +
             table.csv(style.digits);
    case OutputFormat::Text:
      break;
  }
  std::string text =
      textHeading("Confidence intervals [lower, upper] of mu for the rows n,b of " + source,
                  conventions) +
      table.text(style.digits);
  if (!gaps.empty()) {
    text += "\nthe accepted mu have gaps: the interval spans these stretches\n" + gaps;
  }
  return text;
}

}  // namespace

// Decided by the option's message name, so only --n and --b match.
bool givenByPairs(const OptionSpec& spec) {
  const std::string_view name = messageName(spec);
  return name == "--n" || name == "--b";
}

void checkPairsOptions(const Options& options) {
  // Any value of --n or --b is a conflict, since the file already gives both.
  if (!options.counts.empty() || !options.backgrounds.empty()) {
    throw UsageError("--pairs gives the counts and backgrounds: give either --pairs FILE or "
                     "--n and --b");
  }
  if (options.plotPath) {
    throw UsageError("--plot draws the intervals of --n and --b, not of --pairs; give --n "
                     "and --b to draw them");
  }
}

CommandOutput intervalPairs(const Options& options, const PassRunner& run) {
  const std::vector<CountPair> pairs = readCountPairs(*options.pairsPath);
  const std::vector<std::vector<CountInterval>> found = pairIntervals(pairs, options, run);
  // One set of applied conventions, for the interval scope and the known uncertainties, labels
  // every row of the report.
  const AppliedConventions applied = applyConventions(
      options.conventions, ConventionScope::Intervals, options.uncertainties.known());
  return {pairsReport(pairs, found, options, applied), {}};
}

}  // namespace fctable
