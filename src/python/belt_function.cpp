// fcsens.belt: the acceptance region [n1, n2] of each signal mean, with its
// probability and its holes.
#include <pybind11/stl.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "arrays.h"
#include "fcsens/belt.h"
#include "functions.h"
#include "keywords.h"

namespace fcsens_python {
namespace {

using fctable::Command;

// n1, n2 and probability are arrays of the broadcast shape; holes are nested lists of it, since
// each element's list has its own length.
struct BeltResult {
  py::object n1;
  py::object n2;
  py::object probability;
  py::object holes;
};

BeltResult belt(const py::object& mu, const py::object& b, const py::object& cl,
                const ModelKeywords& modelKeywords) {
  // Element i of each flat vector belongs to the same output element: an array mu of shape (3,)
  // with the default cl gives three elements, each at level 0.9.
  const Broadcast arguments = broadcast({mu, b, cl});
  const fctable::Uncertainties model = readModel(Command::Belt, modelKeywords);
  const std::size_t size = arguments.size();
  std::vector<double> mus(size);
  std::vector<std::pair<double, double>> settings(size);  // background and level
  for (std::size_t i = 0; i < size; ++i) {
    // All values are read before the GIL is released, while raising into Python is still possible.
    mus[i] = readValue(Command::Belt, "--mu", arguments.values[0][i]);
    settings[i] = {readValue(Command::Belt, "--b", arguments.values[1][i]),
                   readValue(Command::Belt, "--cl", arguments.values[2][i])};
  }

  std::vector<fctable::BeltRegion> found(size);
  {
    // Only C++ containers are touched inside this block; every Python object is built after it
    // ends.
    py::gil_scoped_release release;
    // One belt per background and level, of its distinct signal means.
    std::map<std::pair<double, double>, std::vector<std::size_t>> elementsAt;
    // Elements are grouped by their exact (background, level) pair, so equal pairs cost one belt
    // computation however many means they carry.
    for (std::size_t i = 0; i < size; ++i) elementsAt[settings[i]].push_back(i);
    for (const auto& [setting, elements] : elementsAt) {
      std::vector<double> musHere;
      for (const std::size_t i : elements) musHere.push_back(mus[i]);
      // Sorting and dropping duplicates is what the lower_bound below relies on; each region is
      // read by its mean's position in musHere.
      musHere = distinct(musHere);
      const fctable::Belt computed =
          fctable::computeBelt(setting.first, setting.second, musHere, model);
      for (const std::size_t i : elements) {
        // mus[i] is itself in musHere, so lower_bound lands on it exactly: musHere {1, 2.5, 4} and
        // mu 2.5 give region 1.
        const auto at = std::lower_bound(musHere.begin(), musHere.end(), mus[i]);
        found[i] = computed.regions[static_cast<std::size_t>(at - musHere.begin())];
      }
    }
  }

  std::vector<long> n1;
  std::vector<long> n2;
  std::vector<double> probability;
  std::vector<py::object> holes;
  // found is in flat C order, the order shapedArray and nestedLists rebuild the shape from.
  for (const fctable::BeltRegion& region : found) {
    n1.push_back(region.counts.low);
    n2.push_back(region.counts.high);
    probability.push_back(region.probability);
    holes.push_back(py::cast(region.missing));
  }
  return {shapedArray(n1, arguments.shape), shapedArray(n2, arguments.shape),
          shapedArray(probability, arguments.shape), nestedLists(holes, arguments.shape)};
}

// The model keyword text is spliced between the parameters and the return section.
const std::string kBeltDoc = std::string(R"(belt(mu, b, cl=0.9, *, efficiency=1.0, efficiency_uncertainty=0.0, background_uncertainty=0.0, uncertainty_shape='gauss', ordering='hill')
--

The acceptance region [n1, n2] of each signal mean mu: the belt.

mu, b and cl broadcast together as numpy arrays do; each element is the
region of mu at background b and level cl, as `fc-table belt` gives it.

Parameters
----------
mu : float or array_like
    Signal means, 0 to 1000000 (with e mu + b at most 2000000).
b : float or array_like
    Backgrounds, 0 to 1000000 (0 to 1000 with an uncertainty).
cl : float or array_like, default 0.9
    Confidence levels: a fraction strictly between 0 and 1, or a number
    above 1 as a percentage.)") + kModelKeywordsDoc + R"(

Returns
-------
Belt
    .n1, .n2: int arrays of the broadcast shape, the first and last count
    of each region; .probability: the probability at mu of the counts the
    region holds; .holes: for each element the list of counts between n1
    and n2 that the region leaves out (only with an uncertainty), as nested
    lists of the broadcast shape (for scalar arguments the list itself).

Raises
------
ValueError
    For a value fc-table refuses, with its message.
)";

}  // namespace

void bindBelt(py::module_& module) {
  py::class_<BeltResult>(module, "Belt", "The regions of fcsens.belt, in the broadcast shape.")
      .def_readonly("n1", &BeltResult::n1, "The first count of each region.")
      .def_readonly("n2", &BeltResult::n2, "The last count of each region.")
      .def_readonly("probability", &BeltResult::probability,
                    "The probability at mu of the counts the region holds.")
      .def_readonly("holes", &BeltResult::holes,
                    "For each element the counts between n1 and n2 the region leaves out.")
      .def("__repr__", [](const BeltResult& result) {
        // holes are left out of the repr.
        return "Belt(n1=" + py::repr(result.n1).cast<std::string>() +
               ", n2=" + py::repr(result.n2).cast<std::string>() +
               ", probability=" + py::repr(result.probability).cast<std::string>() + ")";
      });

  // The defaults here are also written in the signature line of kBeltDoc; a change to one has to
  // be made in both.
  module.def(
      "belt",
      [](const py::object& mu, const py::object& b, const py::object& cl, double efficiency,
         double efficiencyUncertainty, double backgroundUncertainty, const std::string& shape,
         const std::string& ordering) {
        return belt(mu, b, cl,
                    {efficiency, efficiencyUncertainty, backgroundUncertainty, shape, ordering});
      },
      py::arg("mu"), py::arg("b"), py::arg("cl") = 0.9, py::kw_only(),
      py::arg("efficiency") = 1.0, py::arg("efficiency_uncertainty") = 0.0,
      py::arg("background_uncertainty") = 0.0, py::arg("uncertainty_shape") = "gauss",
      py::arg("ordering") = "hill", kBeltDoc.c_str());
}

}  // namespace fcsens_python
