/*
 * Turns the Python functions' keyword and array arguments into fctable options. Each number is
 * written as its shortest decimal, and the text goes to the same option reader the command line
 * uses, so the same values are accepted and refused. A refusal, thrown as fctable::UsageError, is
 * rethrown as std::invalid_argument, which pybind11 raises as ValueError. Before that,
 * inKeywordWords replaces each listed option name in the message with its keyword. readValue reads
 * one array element, while readModel and readConventions read the shared keyword groups. Each call
 * fills a fresh Options and keeps only the part it returns, so no state passes between calls.
 */
#include "keywords.h"

#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "decimal_text.h"
#include "option_table.h"

namespace fcsens_python {
namespace {

using fctable::Options;

// The keyword of each option the functions take.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kKeywords{{
    {"--n", "n"},
    {"--b", "b"},
    {"--cl", "cl"},
    {"--mu", "mu"},
    {"--efficiency", "efficiency"},
    {"--efficiency-uncertainty", "efficiency_uncertainty"},
    {"--background-uncertainty", "background_uncertainty"},
    {"--uncertainty-shape", "uncertainty_shape"},
    {"--ordering", "ordering"},
    {"--monotone", "monotone"},
    {"--b-step", "b_step"},
    {"--x", "x"},
    {"--sigma", "sigma"},
    {"--range", "range"},
}};

// A linear search of kKeywords; options not listed there, such as --no-monotone, give nullopt and
// are left as written.
std::optional<std::string_view> keywordOf(std::string_view option) {
  for (const auto& [name, keyword] : kKeywords) {
    if (name == option) return keyword;
  }
  return std::nullopt;
}

// Option names here are lowercase letters and dashes, so a name ends at the first digit, space or
// other character.
bool inName(char c) { return std::islower(static_cast<unsigned char>(c)) != 0 || c == '-'; }

// The number as the option's text: the shortest decimal that reads back as
// it ("nan" and "inf" are refused as the command line refuses them).
std::string typedValue(double value) { return fctable::shortestDecimal(value); }

}  // namespace

std::string inKeywordWords(std::string_view message) {
  std::string words;
  std::size_t at = 0;
  while (at < message.size()) {
    // Text up to the next "--" is copied; once the name is scanned, an unknown option is copied
    // verbatim along with the text before it.
    const std::size_t dashes = message.find("--", at);
    if (dashes == std::string_view::npos) break;
    std::size_t end = dashes + 2;
    while (end < message.size() && inName(message[end])) ++end;
    const std::optional<std::string_view> keyword = keywordOf(message.substr(dashes, end - dashes));
    std::string_view before = message.substr(at, dashes - at);
    if (!keyword) {
      words += message.substr(at, end - at);
      at = end;
      continue;
    }
    // "option --b-step needs" reads "b_step needs"; "--b-step 0.002" reads
    // "b_step=0.002".
    const bool named = before.ends_with("option ");
    if (named) before.remove_suffix(7);
    words += before;
    words += *keyword;
    at = end;
    // The '=' joins keyword and value only when one space is followed by a letter, digit, '.' or
    // '-', so "--b-step 0.002" gives "b_step=0.002" while "--cl, " stays "cl, ".
    if (!named && at + 1 < message.size() && message[at] == ' ' &&
        (std::isalnum(static_cast<unsigned char>(message[at + 1])) != 0 ||
         message[at + 1] == '.' || message[at + 1] == '-')) {
      words += '=';
      ++at;
    }
  }
  words += message.substr(std::min(at, message.size()));
  return words;
}

void readOption(Command command, std::string_view option, const std::string& text,
                Options& options) {
  const fctable::OptionSpec* spec = fctable::findOption(command, option);
  // An option absent from the command's table, or one without a reader, is not a refusal of the
  // user's value, so it raises std::logic_error rather than std::invalid_argument.
  if (spec == nullptr || spec->read == nullptr) {
    throw std::logic_error("no option " + std::string(option) + " of this command");
  }
  try {
    spec->read(*spec, text, options);
  } catch (const fctable::UsageError& refused) {
    throw std::invalid_argument(inKeywordWords(refused.what()));
  }
}

double readValue(Command command, std::string_view option, double value) {
  Options options;
  readOption(command, option, typedValue(value), options);
  // The reader stores the value in the vector for its option and the first entry is returned; any
  // option other than --n, --cl, --mu or --x is read from backgrounds.
  if (option == "--n") return options.counts.front();
  if (option == "--cl") return options.levels.front();
  if (option == "--mu") return options.mus.front();
  if (option == "--x") return options.xs.front();
  return options.backgrounds.front();
}

fctable::Uncertainties readModel(Command command, const ModelKeywords& keywords) {
  Options options;
  readOption(command, "--efficiency", typedValue(keywords.efficiency), options);
  readOption(command, "--efficiency-uncertainty", typedValue(keywords.efficiencyUncertainty),
             options);
  readOption(command, "--background-uncertainty", typedValue(keywords.backgroundUncertainty),
             options);
  readOption(command, "--uncertainty-shape", keywords.uncertaintyShape, options);
  readOption(command, "--ordering", keywords.ordering, options);
  // The five readings are checked together only after all of them are in options.
  fctable::checkUncertainties(options.uncertainties);
  return options.uncertainties;
}

fctable::Conventions readConventions(Command command, const ConventionKeywords& keywords) {
  Options options;
  readOption(command, "--b-step", typedValue(keywords.backgroundStep), options);
  if (keywords.monotone) {
    readOption(command, "--monotone", *keywords.monotone, options);
  } else {
    readOption(command, "--no-monotone", {}, options);
  }
  // --no-round is read only for commands other than Interval and Coverage, and only when rounding
  // is false.
  if (!keywords.rounding && command != Command::Interval && command != Command::Coverage) {
    readOption(command, "--no-round", {}, options);
  }
  return options.conventions;
}

}  // namespace fcsens_python
