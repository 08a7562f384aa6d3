// How an option's text becomes its value, and the refusal of a text that is
// not one: each message is made from the option's row (its name, bounds,
// example), so that it says what the help says.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "option_table.h"

namespace fctable {

// A list of numbers within the bounds, each once.
std::vector<double> valueList(const OptionSpec& spec, const std::string& text);

// A list of confidence levels (fractions or percentages) within the
// bounds, each once.
std::vector<double> levelList(const OptionSpec& spec, const std::string& text);

// A list of whole numbers within the bounds, each once.
std::vector<int> countList(const OptionSpec& spec, const std::string& text);

// One number within the bounds.
double boundedNumber(const OptionSpec& spec, const std::string& text);

// One whole number within the bounds.
int wholeNumber(const OptionSpec& spec, const std::string& text);

// A relative width within the bounds: a number, or a percentage "20%".
double relativeWidth(const OptionSpec& spec, const std::string& text);

// The position of the word among the option's choices.
std::size_t choiceOf(const OptionSpec& spec, const std::string& text);

// The name of a plot file, its format (SVG, PDF or PNG) named by its
// extension and written by this build.
std::string plotPath(const OptionSpec& spec, const std::string& text);

// The words as a message lists them: "a, b and c" with "and".
std::string listedWords(std::span<const std::string_view> words, std::string_view conjunction);

}  // namespace fctable
