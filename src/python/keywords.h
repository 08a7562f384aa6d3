// The keyword arguments of the Python functions, read as fc-table reads its
// options: each is the row of the option table of the same name, read by
// the same reader from the shortest decimal of its value, and refused with
// the same one-line message, which names the keyword where the command line
// names the option ("--b-step 0.002" becomes "b_step=0.002").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fcsens/conventions.h"
#include "fcsens/uncertainties.h"
#include "options.h"

namespace fcsens_python {

using fctable::Command;

// The message in the words of the Python functions: each option named as
// its keyword.
std::string inKeywordWords(std::string_view message);

// Reads `text` into `options` as the command's option `option` ("--b",
// "--efficiency") reads it. Throws std::invalid_argument with the option's
// message, in the keyword's words, where the command line refuses it.
void readOption(Command command, std::string_view option, const std::string& text,
                fctable::Options& options);

// One value of an array argument, as the option reads it (a level above 1
// is a percentage): a count (--n), a background (--b), a level (--cl), a
// signal mean (--mu) or a measured value (--x).
double readValue(Command command, std::string_view option, double value);

// The model and the conventions, from the keywords every function shares.
struct ModelKeywords {
  double efficiency;
  double efficiencyUncertainty;
  double backgroundUncertainty;
  std::string uncertaintyShape;
  std::string ordering;
};
struct ConventionKeywords {
  std::optional<std::string> monotone;  // "grid", "sup", or none: A off
  double backgroundStep;
  bool rounding;  // convention B, for averages
};

fctable::Uncertainties readModel(Command command, const ModelKeywords& keywords);
fctable::Conventions readConventions(Command command, const ConventionKeywords& keywords);

}  // namespace fcsens_python
