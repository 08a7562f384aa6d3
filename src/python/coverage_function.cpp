// fcsens.coverage: the exact coverage of the intervals at each true mu, and
// its lowest value over the range of mu given.
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "arrays.h"
#include "conventions_text.h"
#include "fcsens/coverage.h"
#include "fcsens/probability_accuracy.h"
#include "functions.h"
#include "keywords.h"

namespace fcsens_python {
namespace {

using fctable::Command;
using Setting = std::pair<double, double>;  // a background and a level

// coverage has the broadcast shape of mu, b and cl; the three minimum fields have the shape of b
// and cl broadcast without mu; conventions is one line of text.
struct CoverageResult {
  py::object coverage;
  py::object minimum;
  py::object minimumMu;
  py::object minimumSide;
  std::string conventions;
};

// At falls out of the switch to the final return, so every path returns one of the three names the
// docstring gives.
const char* sideName(fctable::CoverageMinimum::Side side) {
  switch (side) {
    case fctable::CoverageMinimum::Side::Above:
      return "above";
    case fctable::CoverageMinimum::Side::Below:
      return "below";
    case fctable::CoverageMinimum::Side::At:
      break;
  }
  return "at";
}

Setting readSetting(double background, double level) {
  return {readValue(Command::Coverage, "--b", background),
          readValue(Command::Coverage, "--cl", level)};
}

CoverageResult coverage(const py::object& mu, const py::object& b, const py::object& cl,
                        const ModelKeywords& modelKeywords,
                        const ConventionKeywords& conventionKeywords) {
  const Broadcast arguments = broadcast({mu, b, cl});
  // b and cl are broadcast a second time without mu because the minimum is per background and
  // level: mu of shape (5,) with scalar b and cl gives coverage of shape (5,) and a 0-d minimum.
  const Broadcast settingArguments = broadcast({b, cl});
  const fctable::Uncertainties model = readModel(Command::Coverage, modelKeywords);
  const fctable::Conventions conventions =
      readConventions(Command::Coverage, conventionKeywords);
  const std::size_t size = arguments.size();
  std::vector<double> mus(size);
  std::vector<Setting> settings(size);
  for (std::size_t i = 0; i < size; ++i) {
    mus[i] = readValue(Command::Coverage, "--mu", arguments.values[0][i]);
    settings[i] = readSetting(arguments.values[1][i], arguments.values[2][i]);
  }
  // These settings are read from the b-cl broadcast and matched to the minima below by value, not
  // by index.
  std::vector<Setting> settingOf(settingArguments.size());
  for (std::size_t i = 0; i < settingOf.size(); ++i) {
    settingOf[i] = readSetting(settingArguments.values[0][i], settingArguments.values[1][i]);
  }

  std::vector<double> values(size);
  std::map<Setting, fctable::CoverageMinimum> minima;
  {
    // Every Python value has been read above; from here to the end of the block only C++
    // containers are used.
    py::gil_scoped_release release;
    // One computation per background and level, up to its largest mu; the
    // lowest coverage from its least mu to its largest.
    std::map<Setting, std::vector<std::size_t>> elementsAt;
    // Elements sharing a (background, level) pair share one coverage computation.
    for (std::size_t i = 0; i < size; ++i) elementsAt[settings[i]].push_back(i);
    for (const auto& [setting, elements] : elementsAt) {
      // from and to are the least and largest mu of this setting: mus 3, 0.5 and 7 give from 0.5
      // and to 7.
      double from = mus[elements.front()];
      double to = from;
      for (const std::size_t i : elements) {
        from = std::min(from, mus[i]);
        to = std::max(to, mus[i]);
      }
      // Coverage is computed once, up to the largest mu, and each element's mu is then read from
      // that one result through at.
      const fctable::Coverage computed = fctable::computeCoverage(
          setting.first, setting.second, to, conventions, fctable::runInOrder, model);
      // Reported at their accuracy, as fc-table reports them.
      for (const std::size_t i : elements) {
        values[i] = fctable::roundedToAccuracy(computed.at(mus[i]), fctable::kPoissonSumAccuracy);
      }
      // Each setting is a key of elementsAt only once, so emplace never meets an existing entry.
      minima.emplace(setting, computed.minimum(from, to));
    }
  }

  // A background and level that meet no mu (mu is empty) have no minimum.
  std::vector<double> minimum;
  std::vector<double> minimumMu;
  std::vector<py::object> minimumSide;
  // A setting that read equal to one in minima gets that entry; an empty mu leaves minima empty,
  // which gives NaN and None.
  for (const Setting& setting : settingOf) {
    const auto found = minima.find(setting);
    const bool has = found != minima.end();
    minimum.push_back(has ? fctable::roundedToAccuracy(found->second.coverage,
                                                       fctable::kPoissonSumAccuracy)
                          : std::nan(""));
    minimumMu.push_back(has ? found->second.mu : std::nan(""));
    // Side names are strings or None, so they go back as nested lists instead of a numeric array.
    minimumSide.push_back(has ? py::object(py::str(sideName(found->second.side))) : py::none());
  }
  // The text line reports the conventions applied to the intervals together with the model.
  const fctable::AppliedConventions applied = fctable::applyConventions(
      conventions, fctable::ConventionScope::Intervals, /*modelHasConventionA=*/true);
  // The first result takes the shape of all three arguments, the rest that of b and cl alone.
  return {shapedArray(values, arguments.shape), shapedArray(minimum, settingArguments.shape),
          shapedArray(minimumMu, settingArguments.shape),
          nestedLists(minimumSide, settingArguments.shape),
          fctable::conventionsLine(applied, model)};
}

// Both keyword text blocks are spliced in, model first, then conventions, before the return
// section.
const std::string kCoverageDoc = std::string(R"(coverage(mu, b, cl=0.9, *, efficiency=1.0, efficiency_uncertainty=0.0, background_uncertainty=0.0, uncertainty_shape='gauss', ordering='hill', monotone='grid', b_step=0.002)
--

The exact coverage of the intervals at each true signal mean mu.

mu, b and cl broadcast together as numpy arrays do; each element is the
probability, at true mu, of the counts whose interval (background b, level
cl) holds mu: exact, not simulated, as `fc-table coverage` gives it. With an
uncertainty it is the coverage when the true efficiency and background are
their nominal values.

Parameters
----------
mu : float or array_like
    True signal means, 0 to 1000000.
b : float or array_like
    Backgrounds, 0 to 1000000 (0 to 1000 with an uncertainty).
cl : float or array_like, default 0.9
    Confidence levels: a fraction strictly between 0 and 1, or a number
    above 1 as a percentage.)") + kModelKeywordsDoc + kConventionKeywordsDoc + R"(

Returns
-------
Coverage
    .coverage: a float array of the broadcast shape. .minimum,
    .minimum_mu and .minimum_side: arrays of the shape of b and cl
    broadcast together, for each background and level the lowest coverage
    over every mu from the least to the largest mu given with it (found
    exactly, not only at the mu given), the mu where it is reached and
    whether it is the value at that mu ("at") or its limit from just
    "above" or "below" (the coverage jumps there); NaN and None where no mu
    meets them. .conventions: the conventions applied. Each coverage is
    within 1e-11 of the exact sum and rounded to a multiple of 1e-11, so a
    coverage that is exactly the level never reads below it.

Raises
------
ValueError
    For a value fc-table refuses, with its message.
)";

}  // namespace

void bindCoverage(py::module_& module) {
  py::class_<CoverageResult>(module, "Coverage",
                             "The coverage of fcsens.coverage and its lowest value.")
      .def_readonly("coverage", &CoverageResult::coverage, "The coverage at each mu.")
      .def_readonly("minimum", &CoverageResult::minimum,
                    "The lowest coverage over the range of mu, per background and level.")
      .def_readonly("minimum_mu", &CoverageResult::minimumMu, "Where the lowest is reached.")
      .def_readonly("minimum_side", &CoverageResult::minimumSide,
                    "\"at\" the mu, or the limit from just \"above\" or \"below\" it.")
      .def_readonly("conventions", &CoverageResult::conventions,
                    "The conventions (and the model) of the intervals.")
      .def("__repr__", [](const CoverageResult& result) {
        // Only coverage and minimum appear in the repr.
        return "Coverage(coverage=" + py::repr(result.coverage).cast<std::string>() +
               ", minimum=" + py::repr(result.minimum).cast<std::string>() + ")";
      });

  // With pybind11/stl.h, a Python None for monotone arrives as an empty optional.
  module.def(
      "coverage",
      [](const py::object& mu, const py::object& b, const py::object& cl, double efficiency,
         double efficiencyUncertainty, double backgroundUncertainty, const std::string& shape,
         const std::string& ordering, const std::optional<std::string>& monotone,
         double bStep) {
        return coverage(mu, b, cl,
                        {efficiency, efficiencyUncertainty, backgroundUncertainty, shape, ordering},
                        {monotone, bStep, true});
      },
      py::arg("mu"), py::arg("b"), py::arg("cl") = 0.9, py::kw_only(),
      py::arg("efficiency") = 1.0, py::arg("efficiency_uncertainty") = 0.0,
      py::arg("background_uncertainty") = 0.0, py::arg("uncertainty_shape") = "gauss",
      py::arg("ordering") = "hill", py::arg("monotone") = "grid", py::arg("b_step") = 0.002,
      kCoverageDoc.c_str());
}

}  // namespace fcsens_python
