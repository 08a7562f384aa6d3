/*
 * Turns the text of one option into its value (a list of numbers, levels or counts, one bounded or
 * whole number, a width, a choice's position or a plot file name) and refuses any other text with
 * a UsageError. Each message is built from the option's row: its message name, its `what`, its
 * bounds and its example. The list readers run their parser through listOf, check each value
 * against *spec.bounds, and refuse repeats last. The single-value readers refuse through
 * refuseValue, which quotes the text as typed.
 */
#include "option_values.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>

#include "decimal_text.h"
#include "number_list.h"
#include "plot_rendering.h"

namespace fctable {
namespace {

// Probability sums carry about 1e-15 of rounding: a level must stand this
// far below 1.
constexpr double kLevelMargin = 1e-9;

// A std::string copy of the message name, so that messages can be joined with +.
std::string nameOf(const OptionSpec& spec) { return std::string(messageName(spec)); }

// "option --b-step needs a step from 0.0001 to 1, not '2'; give e.g.
// --b-step 0.002", with the ways to type the example.
[[noreturn]] void refuseValue(const OptionSpec& spec, const std::string& text,
                              const std::string& needed, const std::vector<std::string>& examples) {
  // Each example is put behind the option's name, and the examples are joined with " or ": {"0.2",
  // "20%"} gives "NAME 0.2 or NAME 20%".
  std::string advice;
  for (const std::string& example : examples) {
    advice += (advice.empty() ? "" : " or ") + nameOf(spec) + " " + example;
  }
  throw UsageError("option " + nameOf(spec) + " needs a " + spec.what + " " + needed + ", not '" +
                   text + "'; give e.g. " + advice);
}

// The example, or else the default: a value the option takes.
std::string exampleOf(const OptionSpec& spec) {
  // spec.example is tested as a pointer, so a row without an example falls back to its default
  // text.
  return spec.example ? spec.example : spec.defaultValue;
}

// Turns the parser's std::invalid_argument into a UsageError that names the option and adds the
// advice after the parser's own message; any other exception passes through unchanged.
template <typename Parse>
std::vector<double> listOf(const OptionSpec& spec, const std::string& text, Parse parse,
                           const std::string& advice) {
  try {
    return parse(text);
  } catch (const std::invalid_argument& error) {
    throw UsageError("option " + nameOf(spec) + ": " + error.what() + "; " + advice);
  }
}

std::string listAdvice(const OptionSpec& spec, const char* example) {
  return "give numbers and ranges FIRST:LAST[:STEP], e.g. " + nameOf(spec) + " " + example;
}

std::string countAdvice(const OptionSpec& spec) {
  return "give counts such as " + nameOf(spec) + " " + exampleOf(spec);
}

// Repeated values are refused: each is a row of the result, and a repeat
// is more likely a slip (two ranges that overlap) than meant.
void refuseRepeats(const OptionSpec& spec, std::span<const double> values) {
  // firstRepeat gives the index of a value seen before, and the message prints that value in its
  // shortest decimal form.
  if (const std::optional<std::size_t> repeat = firstRepeat(values)) {
    throw UsageError("option " + nameOf(spec) + " gives " + shortestDecimal(values[*repeat]) +
                     " twice; give each value once (ranges that meet share their end)");
  }
}

// The width a text names: "0.2" or "20%"; nothing if it names none.
std::optional<double> widthOf(const std::string& text) {
  // A trailing % is cut off before parsing, and the number is then scaled by fromPercent, so "20%"
  // parses 20 and returns fromPercent(20).
  const bool percent = text.ends_with('%');
  const std::optional<double> value =
      parseNumber(percent ? std::string_view(text).substr(0, text.size() - 1) : text);
  // Text that is not a number gives nothing, and the caller refuses it.
  if (!value) return std::nullopt;
  return percent ? fromPercent(*value) : *value;
}

}  // namespace

std::vector<double> valueList(const OptionSpec& spec, const std::string& text) {
  std::vector<double> values = listOf(spec, text, parseNumberList, listAdvice(spec, "0.5,1:3:0.5"));
  // The row must carry bounds: spec.bounds is dereferenced without a check.
  const Bounds& bounds = *spec.bounds;
  // Values are checked in the order typed, so the message names the first value outside the
  // bounds; repeats are looked for only once every value is in bounds.
  for (double& value : values) {
    if (!bounds.holds(value)) {
      throw UsageError(std::string(spec.what) + " " + shortestDecimal(value) + " is outside " +
                       boundsText(bounds) + "; give values " + neededText(bounds));
    }
    value += 0.0;  // -0 becomes 0, and is written so
  }
  refuseRepeats(spec, values);
  return values;
}

std::vector<double> levelList(const OptionSpec& spec, const std::string& text) {
  const std::vector<double> levels =
      listOf(spec, text, parseLevelList, listAdvice(spec, "68.27%,90%"));
  const Bounds& bounds = *spec.bounds;
  for (const double level : levels) {
    // The example as a fraction, a percentage and a number above 1.
    const std::string example = exampleOf(spec);
    const std::string number = example.substr(0, example.find('%'));
    const std::string advice = "give e.g. " + nameOf(spec) + " " +
                               shortestDecimal(parseLevelList(example).front()) + ", " + example +
                               " or " + number;
    // A level as typed: a percentage helps read one above 1, which was
    // typed as one; a negative one was typed as it is.
    const std::string typed =
        shortestDecimal(level) + (level > 0.0 ? " (" + percentText(level) + ")" : "");
    if (!bounds.holds(level)) {
      throw UsageError(std::string(spec.what) + " " + typed + " is outside " + boundsText(bounds) +
                       "; " + advice);
    }
    // This runs after the bounds check, so a level above the highest bound gets the bounds message
    // instead. With a highest bound of 1, 0.9999999999 is above 1 - 1e-9 = 0.999999999 and is
    // refused here.
    if (level > bounds.highest - kLevelMargin) {
      throw UsageError(std::string(spec.what) + " " + typed + " is closer to 1 than fc-table " +
                       "computes: its probability sums are known to about 1e-12, so a level must " +
                       "be at most " + shortestDecimal(bounds.highest - kLevelMargin) + "; " +
                       advice);
    }
  }
  refuseRepeats(spec, levels);
  return levels;
}

std::vector<int> countList(const OptionSpec& spec, const std::string& text) {
  const std::vector<double> values = listOf(spec, text, parseNumberList, countAdvice(spec));
  const Bounds& bounds = *spec.bounds;
  std::vector<int> counts;
  counts.reserve(values.size());
  for (const double value : values) {
    // A value such as 2.5 fails value != floor(value). Both checks run on the double, so only
    // whole values within the bounds reach the cast to int.
    if (value != std::floor(value) || !bounds.holds(value)) {
      throw UsageError(std::string(spec.what) + " " + shortestDecimal(value) +
                       " is not a whole number " + neededText(bounds) + "; " + countAdvice(spec));
    }
    counts.push_back(static_cast<int>(value));
  }
  // Repeats are found on the parsed doubles, after every value has been converted.
  refuseRepeats(spec, values);
  return counts;
}

double boundedNumber(const OptionSpec& spec, const std::string& text) {
  const std::optional<double> value = parseNumber(text);
  // A text that is not a number and a number outside the bounds get the same refusal, which quotes
  // the text exactly as typed.
  if (!value || !spec.bounds->holds(*value)) {
    refuseValue(spec, text, neededText(*spec.bounds), {exampleOf(spec)});
  }
  // Adding 0.0 turns -0 into 0, as in valueList.
  return *value + 0.0;
}

int wholeNumber(const OptionSpec& spec, const std::string& text) {
  const std::optional<double> value = parseNumber(text);
  // A fractional value such as 3.5 is refused here in the same words as an out-of-bounds one.
  if (!value || *value != std::floor(*value) || !spec.bounds->holds(*value)) {
    refuseValue(spec, text, neededText(*spec.bounds), {exampleOf(spec)});
  }
  return static_cast<int>(*value);
}

double relativeWidth(const OptionSpec& spec, const std::string& text) {
  const std::optional<double> width = widthOf(text);
  if (!width || !spec.bounds->holds(*width)) {
    const std::string example = exampleOf(spec);
    // The range is stated both as numbers and as percentages. The example is offered twice: as the
    // plain number widthOf makes of it, and as typed. This relies on the row's example parsing as
    // a width.
    refuseValue(spec, text,
                neededText(*spec.bounds) + " or " + percentBoundsText(*spec.bounds),
                {shortestDecimal(*widthOf(example)), example});
  }
  return *width + 0.0;
}

std::size_t choiceOf(const OptionSpec& spec, const std::string& text) {
  const std::vector<std::string_view> words = choiceWords(spec);
  const auto found = std::find(words.begin(), words.end(), text);
  // Only an exact, case-sensitive match counts, and the result is the word's index in choiceWords.
  if (found != words.end()) return static_cast<std::size_t>(found - words.begin());
  std::string refused = spec.what;
  // spec.what serves as a template: "{}" in it is replaced by the quoted text, otherwise the
  // quoted text is appended. A what of "style {}" and a text "x" give "unknown style 'x'".
  const std::size_t at = refused.find("{}");
  const std::string quoted = "'" + text + "'";
  if (at == std::string::npos) {
    refused += " " + quoted;
  } else {
    refused.replace(at, 2, quoted);
  }
  throw UsageError("unknown " + refused + "; give " + nameOf(spec) + " " +
                   listedWords(words, "or"));
}

std::string plotPath(const OptionSpec& spec, const std::string& text) {
  // The format comes from the name's ending alone, and the text is returned unchanged once it
  // passes.
  const std::optional<PlotFormat> format = plotFormatOf(text);
  if (!format) {
    throw UsageError("the plot's format is its file name's ending: give a name ending in .svg, "
                     ".pdf or .png, such as " +
                     nameOf(spec) + " plot.png");
  }
  // A known format that this build cannot write gets its own message, which points to .svg.
  if (!canWritePlot(*format)) {
    throw UsageError("this fc-table was built without PDF and PNG plots (librsvg and cairo were "
                     "not found): give a name ending in .svg, such as " +
                     nameOf(spec) + " plot.svg");
  }
  return text;
}

std::string listedWords(std::span<const std::string_view> words, std::string_view conjunction) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The conjunction goes only before the last word. {"a","b","c"} with "or" gives "a, b or c";
    // two words give "a or b"; one word is returned alone; none gives "".
    if (i > 0) text += i + 1 == words.size() ? " " + std::string(conjunction) + " " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace fctable
