// fcsens.gaussian_interval: the confidence interval of a Gaussian
// measurement x of a mean in a physical range.
#include <pybind11/stl.h>

#include <cmath>
#include <string>
#include <utility>

#include "arrays.h"
#include "decimal_text.h"
#include "fcsens/gaussian.h"
#include "functions.h"
#include "keywords.h"
#include "measurement_text.h"

namespace fcsens_python {
namespace {

struct GaussianIntervalResult {
  py::object lower;
  py::object upper;
  std::string model;
};

// The range as --range reads it: "LO:HI", HI possibly "inf".
std::string rangeText(const std::pair<double, double>& range) {
  const auto text = [](double value) {
    return std::isinf(value) && value > 0.0 ? std::string("inf") : fctable::shortestDecimal(value);
  };
  return text(range.first) + ":" + text(range.second);
}

GaussianIntervalResult gaussianInterval(const py::object& x, const py::object& cl, double sigma,
                                        const std::pair<double, double>& range) {
  const Command command = Command::GaussianInterval;
  const Broadcast arguments = broadcast({x, cl});
  fctable::Options options;
  readOption(command, "--sigma", fctable::shortestDecimal(sigma), options);
  readOption(command, "--range", rangeText(range), options);
  const fctable::GaussianMeasurement measurement = options.measurement;
  const std::size_t size = arguments.size();
  std::vector<double> xs(size);
  std::vector<double> levels(size);
  for (std::size_t i = 0; i < size; ++i) {
    xs[i] = readValue(command, "--x", arguments.values[0][i]);
    levels[i] = readValue(command, "--cl", arguments.values[1][i]);
  }
  std::vector<double> lower(size);
  std::vector<double> upper(size);
  {
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < size; ++i) {
      const fctable::GaussianInterval found =
          fctable::computeGaussianInterval(measurement, xs[i], levels[i]);
      lower[i] = found.lower;
      upper[i] = found.upper;
    }
  }
  return {shapedArray(lower, arguments.shape), shapedArray(upper, arguments.shape),
          fctable::measurementLine(measurement, fctable::applyConventions(
                                                    {}, fctable::ConventionScope::None, false))};
}

const char* const kGaussianIntervalDoc =
    R"(gaussian_interval(x, cl=0.9, *, sigma=1.0, range=(0.0, inf))
--

The Feldman-Cousins confidence interval of a mean mu known to lie in a
physical range, from a measured value x ~ N(mu, sigma^2): the paper's Table X
for the range [0, inf). Exact (the ends solved for to within 1e-9), the same
as `fc-table interval --x` gives.

Parameters
----------
x : float or array_like
    Measured values, -1000000 to 1000000.
cl : float or array_like, default 0.9
    Confidence levels (90 is 0.9); broadcast with x.
sigma : float, default 1.0
    The standard deviation of x.
range : (float, float), default (0.0, inf)
    The physical range of mu, low below high; high may be inf.

Returns
-------
GaussianIntervals
    .lower and .upper: float arrays of the broadcast shape (numpy scalars
    for scalar arguments; NaN for an empty set); .model: the measurement.

Raises
------
ValueError
    For a value fc-table refuses, with its message.

Examples
--------
>>> fcsens.gaussian_interval([-2, 0, 1, 3]).upper.round(2)
array([0.4 , 1.64, 2.64, 4.64])
)";

}  // namespace

void bindGaussianInterval(py::module_& module) {
  py::class_<GaussianIntervalResult>(module, "GaussianIntervals",
                                     "The intervals of fcsens.gaussian_interval.")
      .def_readonly("lower", &GaussianIntervalResult::lower, "The lower limits.")
      .def_readonly("upper", &GaussianIntervalResult::upper, "The upper limits.")
      .def_readonly("model", &GaussianIntervalResult::model, "The measurement, as fc-table names it.");
  module.def("gaussian_interval", &gaussianInterval, kGaussianIntervalDoc, py::arg("x"),
             py::arg("cl") = 0.9, py::kw_only(), py::arg("sigma") = 1.0,
             py::arg("range") = std::pair<double, double>(0.0, INFINITY));
}

}  // namespace fcsens_python
