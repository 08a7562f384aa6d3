// The Python module fcsens (the extension fcsens._fcsens): Feldman-Cousins
// intervals, belts, coverage and average upper limits with their bands.
#include <pybind11/pybind11.h>

#include "functions.h"

namespace fcsens_python {

// Appended to the interval and sensitivity docstrings; it starts with a newline so its entries
// continue the Parameters section, and its defaults must agree with each binding's py::arg
// defaults.
const char* const kModelKeywordsDoc = R"(
efficiency : float, default 1
    The nominal signal efficiency e: the expected count is e mu + b.
efficiency_uncertainty, background_uncertainty : float, default 0
    Relative uncertainties (0 to 1) of the efficiency and the background;
    with either above 0 the count's likelihood is averaged over them
    (Conrad et al., PRD 67 (2003) 012002; Hill, PRD 67 (2003) 118101).
uncertainty_shape : {"gauss", "lognormal"}, default "gauss"
    "gauss": a normal density centred at the nominal value, truncated at 0;
    "lognormal": the log-normal density whose mean is the nominal value.
ordering : {"hill", "conrad"}, default "hill"
    The ranking's denominator with an uncertainty: P(n | max(n, b)) (Hill)
    or the largest averaged likelihood (Conrad et al.).)";

// Appended in the same way, after kModelKeywordsDoc.
const char* const kConventionKeywordsDoc = R"(
monotone : {"grid", "sup"} or None, default "grid"
    Convention A: each upper limit becomes the largest over backgrounds b'
    in [b, b + 1], on a grid of step b_step ("grid", the paper's tables) or
    over every b' ("sup"); None turns it off. With an uncertainty it takes
    nominal backgrounds b' with the same relative widths.
b_step : float, default 0.002
    The b' grid step of convention A (0.0001 to 1).)";

}  // namespace fcsens_python

// The name _fcsens must match the extension's file name for Python to import it.
PYBIND11_MODULE(_fcsens, module) {
  // Each docstring starts with its Python signature, which help() and
  // inspect.signature read (pybind11's would name the C++ types).
  pybind11::options options;
  // pybind11::options restores the previous setting when destroyed, so signatures stay disabled
  // only for functions defined before this function returns.
  options.disable_function_signatures();
  module.doc() =
      "Feldman-Cousins intervals, belts, coverage and average upper limits for a Poisson\n"
      "count with background, exact in the signal mean mu (no grid in mu), and the\n"
      "intervals of a Gaussian measurement in a physical range, with numpy\n"
      "broadcasting over the array arguments. fc-table computes the same values.";
  // FCSENS_VERSION must be defined when this file is compiled.
  module.attr("__version__") = FCSENS_VERSION;
  // Each bind function adds its result classes and functions to the same module object.
  fcsens_python::bindInterval(module);
  fcsens_python::bindBelt(module);
  fcsens_python::bindCoverage(module);
  fcsens_python::bindSensitivity(module);
  fcsens_python::bindGaussianInterval(module);
}
