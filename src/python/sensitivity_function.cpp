// fcsens.sensitivity: average upper limits and, with bands=True, the median
// and central bands of the upper limit under background only.
#include <pybind11/stl.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "arrays.h"
#include "conventions_text.h"
#include "fcsens/bands.h"
#include "fcsens/sensitivities.h"
#include "functions.h"
#include "keywords.h"

namespace fcsens_python {
namespace {

using fctable::Command;

// Returned as Bands when bands=True; each array has the broadcast shape of b and cl.
struct BandsResult {
  py::object average;
  py::object median;
  py::object lower68;
  py::object upper68;
  py::object lower95;
  py::object upper95;
  std::string conventions;
};

// Each value's backgrounds and levels, computed one level at a time (its
// distinct backgrounds together); `compute` gives the values at one level
// for its backgrounds.
template <typename Value, typename Compute>
std::vector<Value> perLevel(const std::vector<double>& backgrounds,
                            const std::vector<double>& levels, Compute compute) {
  // values starts with one default Value per element; every index falls into exactly one level
  // group below, so each is overwritten.
  std::vector<Value> values(backgrounds.size());
  std::map<double, std::vector<std::size_t>> elementsAt;
  // Elements are grouped by exact level, whereas interval groups by background; each level is one
  // call to compute over its deduplicated backgrounds.
  for (std::size_t i = 0; i < levels.size(); ++i) elementsAt[levels[i]].push_back(i);
  for (const auto& [level, elements] : elementsAt) {
    std::vector<double> here;
    for (const std::size_t i : elements) here.push_back(backgrounds[i]);
    here = distinct(here);
    // compute must return one value per entry of here, in the order of here.
    const std::vector<Value> found = compute(here, level);
    for (const std::size_t i : elements) {
      // lower_bound gives the element's position in here; with here {0, 3}, an element at
      // background 3 takes found[1].
      const auto at = std::lower_bound(here.begin(), here.end(), backgrounds[i]);
      values[i] = found[static_cast<std::size_t>(at - here.begin())];
    }
  }
  return values;
}

py::object sensitivity(const py::object& b, const py::object& cl, bool bands,
                       const ModelKeywords& modelKeywords,
                       const ConventionKeywords& conventionKeywords) {
  // b and cl are broadcast together; values[0] holds the backgrounds and values[1] the levels.
  const Broadcast arguments = broadcast({b, cl});
  // Keywords are read before elements, so a refused keyword raises first.
  const fctable::Uncertainties model = readModel(Command::Sensitivity, modelKeywords);
  const fctable::Conventions conventions =
      readConventions(Command::Sensitivity, conventionKeywords);
  std::vector<double> backgrounds(arguments.size());
  std::vector<double> levels(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    backgrounds[i] = readValue(Command::Sensitivity, "--b", arguments.values[0][i]);
    levels[i] = readValue(Command::Sensitivity, "--cl", arguments.values[1][i]);
  }

  std::vector<double> averages;
  std::vector<fctable::UpperLimitBands> found;
  {
    py::gil_scoped_release release;
    // With one level per call, grid.values has a row per background whose first entry is that
    // level's average.
    averages = perLevel<double>(backgrounds, levels, [&](const auto& here, double level) {
      const fctable::SensitivityGrid grid =
          fctable::computeSensitivities({here, {level}, conventions, model});
      std::vector<double> values;
      for (const std::vector<double>& row : grid.values) values.push_back(row.front());
      return values;
    });
    // The bands are a second pass over the same level groups, run only when asked; otherwise found
    // stays empty and is never read.
    if (bands) {
      found = perLevel<fctable::UpperLimitBands>(
          backgrounds, levels, [&](const auto& here, double level) {
            const fctable::BandsGrid grid =
                fctable::computeUpperLimitBands({here, {level}, conventions, model});
            std::vector<fctable::UpperLimitBands> values;
            for (const auto& row : grid.bands) values.push_back(row.front());
            return values;
          });
    }
  }
  // Without bands the result is the bare array or scalar, so the Python return type depends on the
  // flag; py::object lets both leave one function.
  if (!bands) return shapedArray(averages, arguments.shape);

  // column takes one field of every UpperLimitBands by pointer to member and shapes those values
  // like the arguments.
  auto column = [&](double fctable::UpperLimitBands::*member) {
    std::vector<double> values;
    for (const fctable::UpperLimitBands& each : found) values.push_back(each.*member);
    return shapedArray(values, arguments.shape);
  };
  // The conventions line is built only for the Bands result, at averages scope.
  const fctable::AppliedConventions applied = fctable::applyConventions(
      conventions, fctable::ConventionScope::Averages, /*modelHasConventionA=*/true);
  // py::cast wraps the struct in the Bands class registered by bindSensitivity; narrowLower and
  // narrowUpper fill lower68 and upper68, and wideLower and wideUpper fill lower95 and upper95.
  return py::cast(BandsResult{shapedArray(averages, arguments.shape),
                              column(&fctable::UpperLimitBands::median),
                              column(&fctable::UpperLimitBands::narrowLower),
                              column(&fctable::UpperLimitBands::narrowUpper),
                              column(&fctable::UpperLimitBands::wideLower),
                              column(&fctable::UpperLimitBands::wideUpper),
                              fctable::conventionsLine(applied, model)});
}

// The signature line's defaults must agree with the py::arg defaults in bindSensitivity; the
// shared keyword text is spliced in after the bands entry.
const std::string kSensitivityDoc = std::string(R"(sensitivity(b, cl=0.9, *, rounding=True, monotone='grid', b_step=0.002, bands=False, efficiency=1.0, efficiency_uncertainty=0.0, background_uncertainty=0.0, uncertainty_shape='gauss', ordering='hill')
--

The average upper limit of mu (the sensitivity) under background only.

b and cl broadcast together as numpy arrays do; each element is the mean
upper limit that an ensemble of experiments with background b and no true
signal would report at level cl, as `fc-table sensitivity` gives it.

Parameters
----------
b : float or array_like
    Backgrounds, 0 to 1000000 (0 to 1000 with an uncertainty).
cl : float or array_like, default 0.9
    Confidence levels: a fraction strictly between 0 and 1, or a number
    above 1 as a percentage.
rounding : bool, default True
    Convention B: each upper limit is rounded to 0.01 before the average
    (and before the bands' quantiles), as the paper's tables are.
bands : bool, default False
    Also the median upper limit and its central 68.27% and 95% bands: the
    quantiles of UL(n) with n drawn without signal (the expected limits of
    a search, drawn as a "Brazil" plot).)") + kModelKeywordsDoc + kConventionKeywordsDoc + R"(

Returns
-------
numpy.ndarray or numpy.float64
    Without bands: the average upper limits, of the broadcast shape (a
    numpy scalar for scalar arguments).
Bands
    With bands=True: .average_upper_limit, .median_upper_limit, .lower_68,
    .upper_68 (the 15.865% and 84.135% quantiles), .lower_95, .upper_95
    (2.5% and 97.5%), float arrays of the broadcast shape, and
    .conventions.

Raises
------
ValueError
    For a value fc-table refuses, with its message.
)";

}  // namespace

void bindSensitivity(py::module_& module) {
  py::class_<BandsResult>(module, "Bands",
                          "The average upper limit and the distribution of the upper limit "
                          "under background only.")
      .def_readonly("average_upper_limit", &BandsResult::average, "The average upper limit.")
      .def_readonly("median_upper_limit", &BandsResult::median, "The median upper limit.")
      .def_readonly("lower_68", &BandsResult::lower68, "The 15.865% quantile.")
      .def_readonly("upper_68", &BandsResult::upper68, "The 84.135% quantile.")
      .def_readonly("lower_95", &BandsResult::lower95, "The 2.5% quantile.")
      .def_readonly("upper_95", &BandsResult::upper95, "The 97.5% quantile.")
      .def_readonly("conventions", &BandsResult::conventions,
                    "The conventions (and the model) of the limits.")
      .def("__repr__", [](const BandsResult& result) {
        // The repr shows only the average and the median.
        return "Bands(average_upper_limit=" + py::repr(result.average).cast<std::string>() +
               ", median_upper_limit=" + py::repr(result.median).cast<std::string>() + ")";
      });

  module.def(
      "sensitivity",
      [](const py::object& b, const py::object& cl, bool rounding, const std::optional<std::string>& monotone,
         double bStep, bool bands, double efficiency, double efficiencyUncertainty,
         double backgroundUncertainty, const std::string& shape, const std::string& ordering) {
        // rounding travels in ConventionKeywords; readConventions reads --no-round when it is
        // false, since Sensitivity is neither Interval nor Coverage.
        return sensitivity(b, cl, bands,
                           {efficiency, efficiencyUncertainty, backgroundUncertainty, shape,
                            ordering},
                           {monotone, bStep, rounding});
      },
      py::arg("b"), py::arg("cl") = 0.9, py::kw_only(), py::arg("rounding") = true,
      py::arg("monotone") = "grid", py::arg("b_step") = 0.002, py::arg("bands") = false,
      py::arg("efficiency") = 1.0, py::arg("efficiency_uncertainty") = 0.0,
      py::arg("background_uncertainty") = 0.0, py::arg("uncertainty_shape") = "gauss",
      py::arg("ordering") = "hill", kSensitivityDoc.c_str());
}

}  // namespace fcsens_python
