#include "number_list.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace fctable {
namespace {

// A range never yields more values than this.
constexpr double kMaxRangeValues = 1e6;

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

double number(std::string_view text, std::string_view item) {
  const std::optional<double> value = parseNumber(text);
  if (!value) throw std::invalid_argument("'" + std::string(item) + "' is not a number or range");
  return *value;
}

void appendRange(std::string_view item, std::vector<double>& values) {
  const std::vector<std::string_view> parts = split(item, ':');
  if (parts.size() != 2 && parts.size() != 3) {
    throw std::invalid_argument("'" + std::string(item) + "' is not a range FIRST:LAST[:STEP]");
  }
  const double first = number(parts[0], item);
  const double last = number(parts[1], item);
  const double step = parts.size() == 3 ? number(parts[2], item) : 1.0;
  if (!(step > 0.0))
    throw std::invalid_argument("range '" + std::string(item) + "' needs a step above 0");
  if (last < first)
    throw std::invalid_argument("range '" + std::string(item) + "' ends below its start");
  const double intervals = std::floor((last - first) / step + 1e-6);
  if (intervals >= kMaxRangeValues) {
    throw std::invalid_argument("range '" + std::string(item) + "' has too many values");
  }
  // Each value from its index, so that no rounding accumulates.
  for (double i = 0.0; i <= intervals; i += 1.0) values.push_back(first + i * step);
}

// The shortest decimal of the value in scientific form: mantissa and exponent.
std::pair<std::string, int> scientific(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  return {text.substr(0, e), std::stoi(text.substr(e + 1))};
}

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
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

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
      if (part.ends_with('%')) {
        percent = true;
        part.remove_suffix(1);
      }
      plain += (p > 0 ? ":" : "") + std::string(part);
    }
    if (plain.empty())
      throw std::invalid_argument("empty item in list '" + std::string(text) + "'");
    for (const double value : parseNumberList(plain)) {
      levels.push_back(percent || value > 1.0 ? fromPercent(value) : value);
    }
  }
  return levels;
}

double fromPercent(double percent) { return percent == 0.0 ? 0.0 : shifted(percent, -2); }

std::string percentText(double level) {
  const double percent = level == 0.0 ? 0.0 : shifted(level, 2);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, percent);
  return std::string(buffer, result.ptr) + "%";
}

}  // namespace fctable
