/*
 * Builds the one table of option rows that command-line parsing, help texts and refusals read.
 * definitions() lists each option once, with its shared fields and one PerCommand entry for each
 * way a set of commands takes it. rowsOf flattens these into OptionSpec rows, where a per-command
 * name or value overrides the option's own. optionTable builds the rows once, in a function-local
 * static, and hands out a span over them. findOption, usageOptions, requiredOptions and
 * choiceWords each scan that span by command bit and return pointers into the static vector, which
 * lasts for the whole run.
 */
#include "option_table.h"

#include <algorithm>
#include <array>

#include "gaussian_options.h"
#include "option_values.h"

namespace fctable {
namespace {

constexpr CommandSet T = commandBit(Command::Table);
constexpr CommandSet S = commandBit(Command::Sensitivity);
constexpr CommandSet I = commandBit(Command::Interval);
constexpr CommandSet B = commandBit(Command::Belt);
constexpr CommandSet C = commandBit(Command::Coverage);
constexpr CommandSet A = commandBit(Command::Accuracy);
constexpr CommandSet GI = commandBit(Command::GaussianInterval);
constexpr CommandSet GB = commandBit(Command::GaussianBelt);
constexpr CommandSet GC = commandBit(Command::GaussianCoverage);
// The union of the three Gaussian commands' bits: rows given G apply to GaussianInterval,
// GaussianBelt and GaussianCoverage alike.
constexpr CommandSet G = GI | GB | GC;

using enum OptionGroup;

// What differs between the commands that take an option.
struct PerCommand {
  // The commands that take the option in this way; rowsOf copies it unchanged into the row.
  CommandSet commands;
  const char* help;
  // As the user would type it; nullptr where these commands have no default.
  const char* defaultValue = nullptr;
  bool required = false;
  // The place in the usage line; usageOptions sorts by it and leaves out 0, and requiredOptions
  // only looks at rows that usageOptions keeps.
  int usage = 0;
  // Set where these commands name the option, or its value, otherwise.
  const char* names = nullptr;
  // When names or value is nullptr, rowsOf uses the option's own, so only the commands that call
  // it differently set these.
  const char* value = nullptr;
};

// One option: what every command that takes it shares, and what differs.
struct OptionDefinition {
  const char* names;
  const char* value;
  OptionGroup group;
  // nullptr for the flags --gaussian and -h, which read nothing into the options here.
  ReadOption read;
  const char* what = nullptr;
  // Left empty for file paths, choices and flags, whose values are not numbers checked against a
  // range.
  std::optional<Bounds> bounds = std::nullopt;
  const char* choices = nullptr;
  const char* example = nullptr;
  std::vector<PerCommand> commands;
};

// Closed bounds, since Ends defaults to Closed: kMeans covers the backgrounds and the Poisson
// signal means, kMeasured covers the Gaussian values, which may be negative, and kRelativeWidth
// covers the relative uncertainties.
constexpr Bounds kMeans{0.0, 1000000.0};
constexpr Bounds kRelativeWidth{0.0, 1.0};
constexpr Bounds kMeasured{-1000000.0, 1000000.0};

// Rows come out in the order of this list. findOption returns the first row that matches both the
// command and the name, so two entries with the same name, such as the two for --mu, must cover
// disjoint command sets. Here they do: B and C take one, with kMeans, and GB and GC take the
// other, with kMeasured.
std::vector<OptionDefinition> definitions() {
  // In the backgrounds entry, the Table row reorders its names to "--backgrounds,--b" so that
  // messages say --backgrounds. The B | C row names only "--b" with value "B", so --backgrounds is
  // not found for those commands.
  return {
      {.names = "--b,--backgrounds",
       .value = "LIST",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.backgrounds = valueList(spec, text); },
       .what = "background",
       .bounds = kMeans,
       .example = "3",
       .commands = {{.commands = T,
                     .help = "the table's rows: 20 increasing backgrounds\n(default {default}, "
                             "those of Table XII)",
                     .defaultValue = "0:4:0.5,5:15",
                     .names = "--backgrounds,--b"},
                    {.commands = S | I,
                     .help = "backgrounds b, {bounds} (required)",
                     .required = true,
                     .usage = 2},
                    {.commands = B | C,
                     .help = "the background b, {bounds} (required)",
                     .required = true,
                     .usage = 2,
                     .names = "--b",
                     .value = "B"},
                    {.commands = A,
                     .help = "backgrounds to compare at\n(default {default})",
                     .defaultValue = "0:15:0.01,15.1:100:0.1"}}},
      {.names = "--n",
       .value = "LIST",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.counts = countList(spec, text); },
       .what = "count",
       .bounds = Bounds{0.0, 1000000.0},
       .example = "0:20",
       .commands = {{.commands = I,
                     .help = "observed counts, whole numbers {bounds}\n(required); {example} "
                             "gives a table like the paper's",
                     .required = true,
                     .usage = 1}}},
      {.names = "--cl",
       .value = "LIST",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.levels = levelList(spec, text); },
       .what = "confidence level",
       .bounds = Bounds{0.0, 1.0, Bounds::Ends::Open},
       .example = "90%",
       .commands = {{.commands = S,
                     .help = "confidence levels (default {default})",
                     .defaultValue = "68.27%,90%,95%,99%",
                     .usage = 3},
                    {.commands = I | GI,
                     .help = "confidence levels (default {default})",
                     .defaultValue = "90%",
                     .usage = 3},
                    {.commands = B | C | GB | GC,
                     .help = "the confidence level (required)",
                     .required = true,
                     .usage = 3,
                     .value = "C"}}},
      {.names = "--mu",
       .value = "LIST",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.mus = valueList(spec, text); },
       .what = "signal mean",
       .bounds = kMeans,
       .commands = {{.commands = B,
                     .help = "signal means mu, {bounds} (default {default})",
                     .defaultValue = "0:15:0.5",
                     .usage = 4},
                    {.commands = C,
                     .help = "true signal means mu, {bounds} (default {default});\nthe lowest "
                             "coverage is sought over the whole range",
                     .defaultValue = "0:10:0.5",
                     .usage = 4}}},
      {.names = "--pairs",
       .value = "FILE",
       .group = Input,
       .read = [](const auto&, const auto& text, auto& options) { options.pairsPath = text; },
       .commands = {{.commands = I,
                     .help = "in place of --n and --b: the rows n,b of a CSV\nfile (- for standard "
                             "input), each answered in\nthe order given"}}},
      {.names = "--table",
       .value = "FILE",
       .group = Input,
       .read = [](const auto&, const auto& text, auto& options) { options.tablePath = text; },
       .commands = {{.commands = A,
                     .help = "the calculator's table file to interpolate\n(default: the shipped "
                             "one, computed)",
                     .usage = 5}}},
      {.names = "--x",
       .value = "LIST",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.xs = valueList(spec, text); },
       .what = "measured value",
       .bounds = kMeasured,
       .example = "-2,0,1,3",
       .commands = {{.commands = GI,
                     .help = "in place of --n and --b: measured values x of a\nGaussian "
                             "measurement of mu, {bounds}",
                     .required = true,
                     .usage = 1}}},
      {.names = "--gaussian",
       .value = nullptr,
       .group = Input,
       .read = nullptr,
       .commands = {{.commands = GB,
                     .help = "in place of --b: the belt of a Gaussian\nmeasurement x of mu",
                     .required = true,
                     .usage = 1},
                    {.commands = GC,
                     .help = "in place of --b: the coverage of a Gaussian\nmeasurement's "
                             "intervals",
                     .required = true,
                     .usage = 1}}},
      {.names = "--mu",
       .value = "LIST",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.mus = valueList(spec, text); },
       .what = "mean",
       .bounds = kMeasured,
       .example = "0:3:0.5",
       .commands = {{.commands = GB,
                     .help = "means mu in the range --range, {bounds}\n(required)",
                     .required = true,
                     .usage = 4},
                    {.commands = GC,
                     .help = "true means mu in the range --range,\n{bounds} (required)",
                     .required = true,
                     .usage = 4}}},
      {.names = "--sigma",
       .value = "S",
       .group = Input,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The spec passed in holds this row's bounds, OpenLow from 0 to 1000000: by
             // Bounds::holds a sigma of 0 falls outside them and 1000000 lies inside.
             options.measurement.sigma = boundedNumber(spec, text);
           },
       .what = "standard deviation",
       .bounds = Bounds{0.0, 1000000.0, Bounds::Ends::OpenLow},
       .example = "0.5",
       .commands = {{.commands = G,
                     .help = "the standard deviation of x, up to {highest}\n(default {default})",
                     .defaultValue = "1",
                     .usage = 5}}},
      {.names = "--range",
       .value = "LO:HI",
       .group = Input,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { readRange(spec, text, options.measurement); },
       .what = "range",
       .bounds = kMeasured,
       .example = "0:1",
       .commands = {{.commands = G,
                     .help = "the physical range of mu, LO below HI, each\n{bounds}; HI may be "
                             "inf (default {default})",
                     .defaultValue = "0:inf",
                     .usage = 6}}},

      {.names = "--no-monotone",
       .value = nullptr,
       .group = Construction,
       .read = [](const auto&, const auto&,
                  auto& options) { options.conventions.nonIncreasing = false; },
       .commands = {{.commands = T | S | I | C | A,
                     .help = "convention A off: UL(n; b) is not replaced by the\nlargest UL(n; "
                             "b') over b' in [b, b+1]"}}},
      {.names = "--b-step",
       .value = "STEP",
       .group = Construction,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.conventions.backgroundStep = boundedNumber(spec, text); },
       .what = "step",
       .bounds = Bounds{1e-4, 1.0},
       .commands = {{.commands = T | S | I | C | A,
                     .help = "the b' grid step of convention A (default {default},\n{bounds})",
                     .defaultValue = "0.002"}}},
      {.names = "--no-round",
       .value = nullptr,
       .group = Construction,
       .read = [](const auto&, const auto&,
                  auto& options) { options.conventions.roundLimits = false; },
       .commands = {{.commands = T | S | A,
                     .help = "convention B off: UL(n; b) is not rounded to two\ndecimals before "
                             "averaging"}}},
      {.names = "--plain",
       .value = nullptr,
       .group = Construction,
       .read =
           [](const auto&, const auto&, auto& options) {
             // Both conventions are cleared for every command that takes --plain; its two rows
             // differ only in their help text.
             options.conventions.nonIncreasing = false;
             options.conventions.roundLimits = false;
           },
       .commands = {{.commands = T | S | A, .help = "both conventions off"},
                    {.commands = I | C,
                     .help = "convention A off (B, rounding before averaging,\ndoes not apply to "
                             "intervals)"}}},
      {.names = "--monotone",
       .value = "READING",
       .group = Construction,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The index from choiceOf picks from an array written in the order of the row's
             // choices words, grid then sup. A new word needs its value at the same position, here
             // and in the other choice options.
             options.conventions.reading =
                 std::array{WindowReading::Grid, WindowReading::Supremum}[choiceOf(spec, text)];
           },
       .what = "reading {} of convention A",
       .choices = "grid,sup",
       .commands = {{.commands = T | S | I | C | A,
                     .help = "how convention A takes the largest UL(n; b'): grid\n(b' every "
                             "--b-step, the default, as the paper's\ntables) or sup (over every "
                             "b' in [b, b+1])",
                     .defaultValue = "grid"}}},
      {.names = "-j,--threads",
       .value = "N",
       .group = Construction,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // There is no defaultValue, so the table supplies no thread count when the option is
             // absent. The row's bounds run from 1 to 256.
             options.threads = static_cast<unsigned>(wholeNumber(spec, text));
           },
       .what = "whole number",
       .bounds = Bounds{1.0, 256.0},
       .example = "1",
       .commands = {{.commands = T | S | I | C | A | GI | GC,
                     .help = "worker threads (default: one per core)"}}},

      {.names = "--efficiency-uncertainty",
       .value = "REL",
       .group = Uncertainty,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The help offers {bounds} and {percent bounds}, which percentBoundsText writes as
             // "0% to 100%", with the example "20%".
             options.uncertainties.efficiencyWidth = relativeWidth(spec, text);
           },
       .what = "relative uncertainty",
       .bounds = kRelativeWidth,
       .example = "20%",
       .commands = {{.commands = S | I | B | C,
                     .help = "relative uncertainty of the signal efficiency,\n{bounds} or "
                             "{percent bounds} (default {default})",
                     .defaultValue = "0"}}},
      {.names = "--background-uncertainty",
       .value = "REL",
       .group = Uncertainty,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // This shares kRelativeWidth, the example and the default "0" with the efficiency
             // uncertainty above.
             options.uncertainties.backgroundWidth = relativeWidth(spec, text);
           },
       .what = "relative uncertainty",
       .bounds = kRelativeWidth,
       .example = "20%",
       .commands = {{.commands = S | I | B | C,
                     .help = "relative uncertainty of the background, {bounds} or\n{percent "
                             "bounds} (default {default})",
                     .defaultValue = "0"}}},
      {.names = "--uncertainty-shape",
       .value = "SHAPE",
       .group = Uncertainty,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The array is in the order of "gauss,lognormal", matching the indices choiceOf
             // gives.
             options.uncertainties.shape = std::array{
                 UncertaintyShape::Gauss, UncertaintyShape::LogNormal}[choiceOf(spec, text)];
           },
       .what = "shape",
       .choices = "gauss,lognormal",
       .commands = {{.commands = S | I | B | C,
                     .help = "gauss (the default): a normal density centred at\nthe nominal value, "
                             "truncated at 0, so its mean\nlies above it; or lognormal, whose mean "
                             "is the\nnominal value",
                     .defaultValue = "gauss"}}},
      {.names = "--efficiency",
       .value = "E",
       .group = Uncertainty,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The bounds are OpenLow from 0 to 1000, so an efficiency of 0 falls outside them,
             // while the default "1" lies inside.
             options.uncertainties.efficiency = boundedNumber(spec, text);
           },
       .what = "nominal efficiency",
       .bounds = Bounds{0.0, 1000.0, Bounds::Ends::OpenLow},
       .example = "0.8",
       .commands = {{.commands = S | I | B | C,
                     .help = "the nominal signal efficiency: the expected count\nis E mu + b "
                             "(default {default}, up to {highest})",
                     .defaultValue = "1"}}},
      {.names = "--ordering",
       .value = "ORDERING",
       .group = Uncertainty,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The array is in the order of "hill,conrad"; the default "hill" picks index 0.
             options.uncertainties.ordering =
                 std::array{Ordering::Hill, Ordering::Conrad}[choiceOf(spec, text)];
           },
       .what = "ordering",
       .choices = "hill,conrad",
       .commands = {{.commands = S | I | B | C,
                     .help = "the ranking's denominator with an uncertainty:\nhill (P(n | max(n, "
                             "b)), the default) or conrad\n(the largest averaged likelihood)",
                     .defaultValue = "hill"}}},

      {.names = "--bands",
       .value = nullptr,
       .group = Output,
       .read = [](const auto&, const auto&, auto& options) { options.bands = true; },
       .commands = {{.commands = S,
                     .help = "also the median upper limit and its central 68.27%\nand 95% bands "
                             "under background only"}}},
      {.names = "--format",
       .value = "FORMAT",
       .group = Output,
       .read =
           [](const auto& spec, const auto& text, auto& options) {
             // The array is in the order of "text,csv,json". The row's set ORs in G as well, which
             // adds GI, GB and GC to the commands listed.
             options.format = std::array{OutputFormat::Text, OutputFormat::Csv,
                                         OutputFormat::Json}[choiceOf(spec, text)];
           },
       .what = "format",
       .choices = "text,csv,json",
       .commands = {{.commands = S | I | B | C | A | G,
                     .help = "text (aligned columns, the default), csv or json",
                     .defaultValue = "text"}}},
      {.names = "--digits",
       .value = "N",
       .group = Output,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.digits = wholeNumber(spec, text); },
       .what = "whole number",
       .bounds = Bounds{0.0, 12.0},
       .example = "1",
       .commands = {{.commands = S | I | GI,
                     .help = "decimals of text and csv (default {default})",
                     .defaultValue = "2"},
                    {.commands = B | C | GB | GC,
                     .help = "decimals of text and csv (default {default})",
                     .defaultValue = "4"}}},
      {.names = "--plot",
       .value = "FILE",
       .group = Output,
       .read = [](const auto& spec, const auto& text,
                  auto& options) { options.plotPath = plotPath(spec, text); },
       .commands = {{.commands = S,
                     .help = "also draw the average upper limit over b, with the\ncalculator's "
                             "interpolation of its table beside it,\nas SVG, PDF or PNG by "
                             "FILE's ending"},
                    {.commands = I,
                     .help = "also draw the lower and upper limits over n, as\nSVG, PDF or PNG "
                             "by FILE's ending"},
                    {.commands = B,
                     .help = "also draw the belt: the region [n1, n2] of each mu\n(as the paper's "
                             "Figure 7), as SVG, PDF or PNG by\nFILE's ending"},
                    {.commands = C,
                     .help = "also draw the coverage over mu, as SVG, PDF or PNG\nby FILE's "
                             "ending"},
                    {.commands = GI,
                     .help = "also draw the lower and upper limits over x, as\nSVG, PDF or PNG "
                             "by FILE's ending"},
                    {.commands = GB,
                     .help = "also draw the belt: the region [x1, x2] of each\nmu (as the "
                             "paper draws the Gaussian's belt), as SVG,\nPDF or PNG by FILE's ending"},
                    {.commands = GC,
                     .help = "also draw the coverage over mu, as SVG, PDF or PNG\nby FILE's "
                             "ending"}}},
      {.names = "-o,--output",
       .value = "FILE",
       .group = Output,
       .read = [](const auto&, const auto& text, auto& options) { options.outputPath = text; },
       .commands = {{.commands = kAllCommands,
                     .help = "write to FILE instead of standard output; FILE\nis replaced only by "
                             "a complete result"}}},
      {.names = "-h,--help",
       .value = nullptr,
       .group = Output,
       .read = nullptr,
       .commands = {{.commands = kAllCommands, .help = "show this help and exit"}}},
  };
}

// The rows of the table: each option once for each way commands take it.
std::vector<OptionSpec> rowsOf(const std::vector<OptionDefinition>& options) {
  // One row for each PerCommand entry: the backgrounds entry gives four rows. Its B | C row takes
  // names "--b" and value "B", while the others fall back to "--b,--backgrounds" and "LIST".
  std::vector<OptionSpec> rows;
  for (const OptionDefinition& option : options) {
    for (const PerCommand& per : option.commands) {
      rows.push_back({.names = per.names ? per.names : option.names,
                      .value = per.value ? per.value : option.value,
                      .commands = per.commands,
                      .group = option.group,
                      .help = per.help,
                      .defaultValue = per.defaultValue,
                      .required = per.required,
                      .usage = per.usage,
                      .example = option.example,
                      .what = option.what,
                      .bounds = option.bounds,
                      .choices = option.choices,
                      .read = option.read});
    }
  }
  return rows;
}

// Splits at every comma and returns views into the text, so the text must outlive them; the
// callers pass string literals from the table. Empty text gives one empty word, "a,b" gives "a"
// and "b", and a trailing comma gives a trailing empty word.
std::vector<std::string_view> commaSeparated(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t comma = text.find(',');
    words.push_back(text.substr(0, comma));
    // With no comma left, substr took the rest of the text as the last word.
    if (comma == std::string_view::npos) return words;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// The static is built on the first call only, and C++ makes that first initialisation happen once
// even across threads. The span stays valid for the rest of the program.
std::span<const OptionSpec> optionTable() {
  static const std::vector<OptionSpec> rows = rowsOf(definitions());
  return rows;
}

std::vector<std::string_view> optionNames(const OptionSpec& spec) {
  return commaSeparated(spec.names);
}

// A linear scan that takes the first row whose command set has the command's bit and whose names
// include the exact name. There is no prefix matching, and a name that only other commands take
// gives nullptr.
const OptionSpec* findOption(Command command, std::string_view name) {
  for (const OptionSpec& spec : optionTable()) {
    // Rows of other commands are skipped, so one name can map to different rows under different
    // commands.
    if ((spec.commands & commandBit(command)) == 0) continue;
    for (const std::string_view candidate : optionNames(spec)) {
      if (candidate == name) return &spec;
    }
  }
  return nullptr;
}

// commaSeparated always returns at least one word, so front() has an element even for an empty
// names string.
std::string_view messageName(const OptionSpec& spec) { return optionNames(spec).front(); }

// stable_sort keeps table order among equal usage places. For Interval this gives --n (1), --b (2)
// and then --cl (3); --pairs has usage 0 and is left out.
std::vector<const OptionSpec*> usageOptions(Command command) {
  std::vector<const OptionSpec*> shown;
  for (const OptionSpec& spec : optionTable()) {
    if ((spec.commands & commandBit(command)) != 0 && spec.usage > 0) shown.push_back(&spec);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const OptionSpec* a, const OptionSpec* b) { return a->usage < b->usage; });
  return shown;
}

// Works from the usage list, so a row marked required but with usage 0 would not appear here;
// every required row in the table has a usage place.
std::vector<const OptionSpec*> requiredOptions(Command command) {
  std::vector<const OptionSpec*> required = usageOptions(command);
  std::erase_if(required, [](const OptionSpec* spec) { return !spec->required; });
  return required;
}

// An option that is not a choice gives an empty list rather than the single empty word that
// commaSeparated would return.
std::vector<std::string_view> choiceWords(const OptionSpec& spec) {
  return spec.choices ? commaSeparated(spec.choices) : std::vector<std::string_view>{};
}

}  // namespace fctable
