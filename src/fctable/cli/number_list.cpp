/*
 * Parses command-line lists: comma-separated numbers and FIRST:LAST[:STEP] ranges, plus levels
 * given as fractions or percents. A range is stepped exactly on its typed decimal digits when they
 * fit 64-bit integers; otherwise each value is computed in doubles from its index. firstRepeat
 * finds the first duplicate by merging the list's rising runs. Percent conversion shifts the
 * exponent of the shortest decimal text rather than dividing. Bad input throws
 * std::invalid_argument naming the item.
 */
#include "number_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "typed_decimal.h"

namespace fctable {
namespace {

// Empty parts are kept: "a,,b" gives "a", "", "b", and "" gives a single empty part, so callers
// can reject empty items.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// text is the piece parsed and item the whole list item, quoted in the message.
double number(std::string_view text, std::string_view item) {
  const std::optional<double> value = parseNumber(text);
  if (!value) throw std::invalid_argument("'" + std::string(item) + "' is not a number or range");
  return *value;
}

[[noreturn]] void throwTooMany(std::string_view item) {
  throw std::invalid_argument("range '" + std::string(item) +
                              "' has too many values (a range gives at most " +
                              std::to_string(kMaxRangeValues) + ")");
}

[[noreturn]] void throwEndsBelow(std::string_view item) {
  throw std::invalid_argument("range '" + std::string(item) + "' ends below its start");
}

// The range stepped on the typed digits: false when they are too many to
// be held exactly, and the range must be stepped in doubles.
bool appendTypedRange(std::string_view first, std::string_view last, std::string_view step,
                      std::string_view item, std::vector<double>& values) {
  const std::optional<TypedDecimal> from = typedDecimal(first);
  const std::optional<TypedDecimal> to = typedDecimal(last);
  const std::optional<TypedDecimal> by = typedDecimal(step);
  if (!from || !to || !by) return false;
  // All three are scaled to one shared exponent, so the range becomes whole-number arithmetic.
  const int exponent = finestExponent({*from, *to, *by});
  const std::optional<std::int64_t> start = scaledTo(*from, exponent);
  const std::optional<std::int64_t> end = scaledTo(*to, exponent);
  const std::optional<std::int64_t> stride = scaledTo(*by, exponent);
  std::int64_t span = 0;
  // If any value does not fit, or end minus start overflows, the caller falls back to stepping in
  // doubles.
  if (!start || !end || !stride || __builtin_sub_overflow(*end, *start, &span)) return false;
  // Two decimals that round to the same double can still be in this order.
  if (span < 0) throwEndsBelow(item);
  // Integer division drops the remainder, so the last value is the last step not beyond LAST:
  // 0:10:3 gives 0, 3, 6, 9.
  const std::int64_t intervals = span / *stride;
  // intervals + 1 values follow, so intervals reaching kMaxRangeValues would exceed the limit.
  if (static_cast<std::uint64_t>(intervals) >= kMaxRangeValues) throwTooMany(item);
  for (std::int64_t i = 0; i <= intervals; ++i) {
    // i * stride is at most span, so start + i * stride stays within [start, end] and cannot
    // overflow.
    values.push_back(nearestDouble(*start + i * *stride, exponent));
  }
  return true;
}

void appendRange(std::string_view item, std::vector<double>& values) {
  const std::vector<std::string_view> parts = split(item, ':');
  if (parts.size() != 2 && parts.size() != 3) {
    throw std::invalid_argument("'" + std::string(item) + "' is not a range FIRST:LAST[:STEP]");
  }
  const double first = number(parts[0], item);
  const double last = number(parts[1], item);
  // STEP defaults to 1.
  const std::string_view stepText = parts.size() == 3 ? parts[2] : "1";
  const double step = number(stepText, item);
  if (!(step > 0.0))
    throw std::invalid_argument("range '" + std::string(item) + "' needs a step above 0");
  // Checked here on doubles; the typed path checks again on the exact decimals.
  if (last < first) throwEndsBelow(item);
  if (appendTypedRange(parts[0], parts[1], stepText, item, values)) return;
  // The 1e-6 slack keeps a quotient that falls just short of a whole number through rounding: (0.3
  // - 0) / 0.1 is 2.9999999999999996, which floors to 3 and keeps the value 0.3.
  const double intervals = std::floor((last - first) / step + 1e-6);
  if (intervals >= static_cast<double>(kMaxRangeValues)) throwTooMany(item);
  // Each value from its index, so that no rounding accumulates.
  for (double i = 0.0; i <= intervals; i += 1.0) values.push_back(first + i * step);
}

// The shortest decimal of the value in scientific form: mantissa and exponent.
std::pair<std::string, int> scientific(double value) {
  char buffer[64];
  // With no precision given, to_chars writes the shortest round-trip form: 0.9 gives "9e-01",
  // split into {"9", -1}.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  return {text.substr(0, e), std::stoi(text.substr(e + 1))};
}

// Moves the decimal point by editing the exponent text. shifted(68.27, -2) reads "6.827e-01" and
// so returns the double nearest 0.6827.
double shifted(double value, int places) {
  const auto [mantissa, exponent] = scientific(value);
  const std::string text = mantissa + "e" + std::to_string(exponent + places);
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::scientific);
  return result;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars takes no leading whitespace or '+', so " 1" and "+1" are rejected, as are empty
  // text, trailing characters, inf and nan.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Values stay in the order typed, with ranges expanded in place; duplicates are kept for
// firstRepeat to find.
std::vector<double> parseNumberList(std::string_view text) {
  std::vector<double> values;
  for (const std::string_view item : split(text, ',')) {
    if (item.empty()) throw std::invalid_argument("empty item in list '" + std::string(text) + "'");
    if (item.find(':') != std::string_view::npos) {
      appendRange(item, values);
    } else {
      values.push_back(number(item, item));
    }
  }
  return values;
}

std::vector<double> parseLevelList(std::string_view text) {
  std::vector<double> levels;
  for (const std::string_view item : split(text, ',')) {
    // The item without its percent signs, and whether it had any.
    std::string plain;
    bool percent = false;
    const std::vector<std::string_view> parts = split(item, ':');
    for (std::size_t p = 0; p < parts.size(); ++p) {
      std::string_view part = parts[p];
      // One trailing '%' is removed from each colon part; any one of them makes every value of the
      // item a percent.
      if (part.ends_with('%')) {
        percent = true;
        part.remove_suffix(1);
      }
      plain += (p > 0 ? ":" : "") + std::string(part);
    }
    if (plain.empty())
      throw std::invalid_argument("empty item in list '" + std::string(text) + "'");
    for (const double value : parseNumberList(plain)) {
      // A value above 1 counts as a percent even without '%': "90" gives 0.9, "0.9" and "1" stay
      // as they are, "1%" gives 0.01.
      levels.push_back(percent || value > 1.0 ? fromPercent(value) : value);
    }
  }
  return levels;
}

std::optional<std::size_t> firstRepeat(std::span<const double> values) {
  // A list is a few rising runs (each range is one): merged pairwise, they
  // are sorted in n log(runs) steps, so that a range of a million values
  // with a value or two beside it is not sorted anew.
  std::vector<double> merged;
  merged.reserve(values.size());
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Adding 0.0 turns -0.0 into +0.0, so both zeros are stored and searched alike.
    merged.push_back(values[i] + 0.0);
    // A new run starts wherever a value is not above the one before: 1, 2, 3, 2, 5 has runs
    // starting at 0 and 3.
    if (i > 0 && !(merged[i - 1] < merged[i])) starts.push_back(i);
  }
  starts.push_back(values.size());
  // Each pass merges neighbouring runs in pairs. With an odd count the last run is carried,
  // unmerged, into the next pass.
  while (starts.size() > 2) {
    std::vector<std::size_t> next{0};
    for (std::size_t k = 0; k + 2 < starts.size(); k += 2) {
      std::inplace_merge(merged.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                         merged.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]),
                         merged.begin() + static_cast<std::ptrdiff_t>(starts[k + 2]));
      next.push_back(starts[k + 2]);
    }
    if (next.back() != values.size()) next.push_back(values.size());
    starts = std::move(next);
  }
  // The values that occur more than once; the repeat is the first position
  // that holds one of them for the second time.
  std::vector<double> repeated;
  // Equal neighbours in the sorted copy mark a repeated value, recorded once each and in ascending
  // order, ready for binary search.
  for (std::size_t k = 1; k < merged.size(); ++k) {
    if (merged[k] == merged[k - 1] && (repeated.empty() || repeated.back() != merged[k])) {
      repeated.push_back(merged[k]);
    }
  }
  if (repeated.empty()) return std::nullopt;
  std::vector<bool> seen(repeated.size());
  // Scans in the original order and returns the index where a repeated value is met for the second
  // time: 1, 2, 3, 2, 5 gives 3.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto found = std::lower_bound(repeated.begin(), repeated.end(), values[i] + 0.0);
    if (found == repeated.end() || *found != values[i] + 0.0) continue;
    const auto at = static_cast<std::size_t>(found - repeated.begin());
    if (seen[at]) return i;
    seen[at] = true;
  }
  return std::nullopt;
}

// 90 gives 0.9 and 0.5 gives 0.005.
double fromPercent(double percent) { return percent == 0.0 ? 0.0 : shifted(percent, -2); }

std::string percentText(double level) {
  // The reverse shift: 0.9 gives "90%" and 0.005 gives "0.5%".
  const double percent = level == 0.0 ? 0.0 : shifted(level, 2);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, percent);
  return std::string(buffer, result.ptr) + "%";
}

std::string accuracyText(double accuracy) {
  // Rounds the base-10 logarithm: 0.001 and 0.002 (log10 about -2.7) both give "1e-3".
  return "1e" + std::to_string(static_cast<int>(std::lround(std::log10(accuracy))));
}

}  // namespace fctable
