// fcsens.interval: the confidence interval of each observed count, with
// every stretch of accepted mu.
#include <pybind11/stl.h>

#include <algorithm>
#include <map>
#include <string>

#include "arrays.h"
#include "conventions_text.h"
#include "fcsens/intervals.h"
#include "functions.h"
#include "keywords.h"

namespace fcsens_python {
namespace {

using fctable::Command;

// Returned to Python as Intervals; lower and upper are arrays of the broadcast shape, stretches is
// nested lists of the same shape, and conventions is the line of conventionsLine.
struct IntervalResult {
  py::object lower;
  py::object upper;
  py::object stretches;
  std::string conventions;
};

// The position of value in a sorted vector, found by lower_bound; callers pass a value the vector
// holds, so it is an exact index, e.g. 0.95 in {0.9, 0.95} gives 1.
std::size_t indexIn(const std::vector<double>& sorted, double value) {
  return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                                  sorted.begin());
}

IntervalResult interval(const py::object& n, const py::object& b, const py::object& cl,
                        const ModelKeywords& modelKeywords,
                        const ConventionKeywords& conventionKeywords) {
  // n, b and cl are broadcast together; values[0], [1] and [2] hold their flat elements in the
  // same order.
  const Broadcast arguments = broadcast({n, b, cl});
  // The model and convention keywords are read before any element, so a refused keyword raises
  // before a refused n, b or cl.
  const fctable::Uncertainties model = readModel(Command::Interval, modelKeywords);
  const fctable::Conventions conventions =
      readConventions(Command::Interval, conventionKeywords);
  const std::size_t size = arguments.size();
  std::vector<double> counts(size);
  std::vector<double> backgrounds(size);
  std::vector<double> levels(size);
  for (std::size_t i = 0; i < size; ++i) {
    // Counts stay doubles here and become ints only when passed to computeIntervals.
    counts[i] = readValue(Command::Interval, "--n", arguments.values[0][i]);
    backgrounds[i] = readValue(Command::Interval, "--b", arguments.values[1][i]);
    levels[i] = readValue(Command::Interval, "--cl", arguments.values[2][i]);
  }

  std::vector<fctable::CountInterval> found(size);
  {
    py::gil_scoped_release release;
    // One computation per background, of its distinct counts and levels.
    std::map<double, std::vector<std::size_t>> elementsAt;
    // The map groups element indices by exact background value, so elements sharing a background
    // share one computation, taken in increasing background order.
    for (std::size_t i = 0; i < size; ++i) elementsAt[backgrounds[i]].push_back(i);
    for (const auto& [background, elements] : elementsAt) {
      std::vector<double> countsHere;
      std::vector<double> levelsHere;
      for (const std::size_t i : elements) {
        countsHere.push_back(counts[i]);
        levelsHere.push_back(levels[i]);
      }
      // Counts and levels are deduplicated separately, so the grid covers their cross product:
      // elements (n=0, cl=0.9) and (n=2, cl=0.95) at one background compute four intervals and use
      // two.
      countsHere = distinct(countsHere);
      levelsHere = distinct(levelsHere);
      // A single background is passed, so only the first outer entry of grid.intervals is read;
      // the conversion to std::vector<int> turns each count into an int.
      const fctable::IntervalGrid grid = fctable::computeIntervals(
          {std::vector<int>(countsHere.begin(), countsHere.end()), {background}, levelsHere,
           conventions, model});
      for (const std::size_t i : elements) {
        // The grid is indexed background, then level, then count, and both inner indices are found
        // by indexIn in the deduplicated lists.
        found[i] = grid.intervals[0][indexIn(levelsHere, levels[i])]
                                 [indexIn(countsHere, counts[i])];
      }
    }
  }

  std::vector<double> lower;
  std::vector<double> upper;
  std::vector<py::object> stretches;
  // This loop runs after the GIL is held again, since it builds py::list and tuple objects.
  for (const fctable::CountInterval& each : found) {
    lower.push_back(each.lower);
    upper.push_back(each.upper);
    py::list pairs;
    // An interval without stretches yields an empty list.
    for (const fctable::MuStretch& stretch : each.stretches) {
      pairs.append(py::make_tuple(stretch.from, stretch.to));
    }
    stretches.push_back(std::move(pairs));
  }
  // The conventions line describes them as applied at interval scope, with the model counted as
  // having convention A.
  const fctable::AppliedConventions applied = fctable::applyConventions(
      conventions, fctable::ConventionScope::Intervals, /*modelHasConventionA=*/true);
  return {shapedArray(lower, arguments.shape), shapedArray(upper, arguments.shape),
          nestedLists(stretches, arguments.shape), fctable::conventionsLine(applied, model)};
}

// Built once by joining the signature and parameters with the shared model and convention text; it
// is a namespace-scope std::string whose c_str() is handed to module.def.
const std::string kIntervalDoc = std::string(R"(interval(n, b, cl=0.9, *, efficiency=1.0, efficiency_uncertainty=0.0, background_uncertainty=0.0, uncertainty_shape='gauss', ordering='hill', monotone='grid', b_step=0.002)
--

The Feldman-Cousins confidence interval of mu for each observed count.

n, b and cl broadcast together as numpy arrays do (n[:, None] and b[None, :]
give a grid); each element is the interval of count n at background b and
level cl, exact in mu, the same as `fc-table interval` gives.

Parameters
----------
n : int or array_like
    Observed counts, whole numbers from 0 to 1000000.
b : float or array_like
    Backgrounds, 0 to 1000000 (with an uncertainty the nominal background,
    0 to 1000).
cl : float or array_like, default 0.9
    Confidence levels: a fraction strictly between 0 and 1, or a number
    above 1 as a percentage (90 is 0.9).)") + kModelKeywordsDoc + kConventionKeywordsDoc + R"(

Returns
-------
Intervals
    .lower and .upper: float arrays of the broadcast shape (numpy scalars
    for scalar arguments); .stretches: for each element the list of
    (from, to) stretches of accepted mu (for scalar arguments the list
    itself); .conventions: the conventions applied.

Raises
------
ValueError
    For a value fc-table refuses, with its message (the option named as
    the keyword), or arguments numpy cannot broadcast.

The GIL is released while the intervals are computed.

Examples
--------
>>> fcsens.interval([0, 1, 2], 3.0).upper.round(2)
array([1.08, 1.88, 3.04])
>>> [(round(a, 2), round(b, 2)) for a, b in fcsens.interval(0, 3.5).stretches]
[(0.0, 0.75), (1.03, 1.06)]
)";

}  // namespace

void bindInterval(py::module_& module) {
  py::class_<IntervalResult>(module, "Intervals",
                             "The intervals of fcsens.interval, in the broadcast shape.")
      .def_readonly("lower", &IntervalResult::lower,
                    "The lower limits of mu (NaN where no mu is accepted).")
      .def_readonly("upper", &IntervalResult::upper,
                    "The upper limits of mu (NaN where no mu is accepted).")
      .def_readonly("stretches", &IntervalResult::stretches,
                    "For each element, the list of (from, to) stretches of accepted mu, from "
                    "lower to upper (more than one where the accepted mu have gaps; none where "
                    "no mu is accepted), as nested lists of the broadcast shape; for scalar "
                    "arguments the list itself.")
      .def_readonly("conventions", &IntervalResult::conventions,
                    "The conventions (and the model) the intervals were made under, as "
                    "fc-table names them.")
      .def("__repr__", [](const IntervalResult& result) {
        // The repr shows only lower and upper, not stretches or conventions.
        return "Intervals(lower=" + py::repr(result.lower).cast<std::string>() +
               ", upper=" + py::repr(result.upper).cast<std::string>() + ")";
      });

  module.def(
      "interval",
      [](const py::object& n, const py::object& b, const py::object& cl, double efficiency,
         double efficiencyUncertainty, double backgroundUncertainty, const std::string& shape,
         const std::string& ordering, const std::optional<std::string>& monotone,
         double bStep) {
        // The flat keywords are grouped into ModelKeywords and ConventionKeywords; rounding is
        // passed as true, and a Python None for monotone arrives as an empty optional, which
        // readConventions reads as --no-monotone.
        return interval(n, b, cl,
                        {efficiency, efficiencyUncertainty, backgroundUncertainty, shape, ordering},
                        {monotone, bStep, true});
      },
      py::arg("n"), py::arg("b"), py::arg("cl") = 0.9, py::kw_only(),
      py::arg("efficiency") = 1.0, py::arg("efficiency_uncertainty") = 0.0,
      py::arg("background_uncertainty") = 0.0, py::arg("uncertainty_shape") = "gauss",
      py::arg("ordering") = "hill", py::arg("monotone") = "grid", py::arg("b_step") = 0.002,
      kIntervalDoc.c_str());
}

}  // namespace fcsens_python
