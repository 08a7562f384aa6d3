// fcsens.gaussian_interval, gaussian_belt and gaussian_coverage: a Gaussian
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

// Returned to Python as GaussianIntervals; lower and upper come from shapedArray, so they carry
// the broadcast shape of x and cl, and model is the text of modelLine.
struct GaussianIntervalResult {
  py::object lower;
  py::object upper;
  std::string model;
};

// Returned as GaussianBelt; x1, x2 and probability hold one value per broadcast (mu, cl) element,
// all in the same shape.
struct GaussianBeltResult {
  py::object x1;
  py::object x2;
  py::object probability;
  std::string model;
};

// Returned as GaussianCoverage: one coverage per broadcast (mu, cl) element, and the measurement's
// line.
struct GaussianCoverageResult {
  py::object coverage;
  std::string model;
};

using Range = std::pair<double, double>;

// The range as --range reads it: "LO:HI", HI possibly "inf".
std::string rangeText(const std::pair<double, double>& range) {
  // Only positive infinity is written as "inf"; every other value, negative infinity included,
  // goes through shortestDecimal, so the pair reads back through the --range reader.
  const auto text = [](double value) {
    return std::isinf(value) && value > 0.0 ? std::string("inf") : fctable::shortestDecimal(value);
  };
  return text(range.first) + ":" + text(range.second);
}

// sigma and range, read as the command's --sigma and --range.
fctable::GaussianMeasurement measurementOf(Command command, double sigma, const Range& range) {
  // A fresh Options receives both readings and only its measurement is kept; sigma is read before
  // range, so when both are refused the error names sigma, as std::invalid_argument from
  // readOption in keyword words.
  fctable::Options options;
  readOption(command, "--sigma", fctable::shortestDecimal(sigma), options);
  readOption(command, "--range", rangeText(range), options);
  return options.measurement;
}

// The Gaussian functions take no convention keywords, so default conventions at scope None are
// applied, leaving measurementLine to name the measurement alone.
std::string modelLine(const fctable::GaussianMeasurement& measurement) {
  return fctable::measurementLine(
      measurement, fctable::applyConventions({}, fctable::ConventionScope::None, false));
}

GaussianIntervalResult gaussianInterval(const py::object& x, const py::object& cl, double sigma,
                                        const Range& range) {
  const Command command = Command::GaussianInterval;
  // x and cl are broadcast together; values[0] holds the flat x elements and values[1] the
  // matching cl elements, and shape is kept to rebuild the outputs.
  const Broadcast arguments = broadcast({x, cl});
  const fctable::GaussianMeasurement measurement = measurementOf(command, sigma, range);
  const std::size_t size = arguments.size();
  std::vector<double> xs(size);
  std::vector<double> levels(size);
  // Every element is read and validated before any computation, so one refused x or cl raises
  // before work starts and the loop below sees only plain doubles; a cl above 1 arrives here
  // already read as a percentage by the --cl reader.
  for (std::size_t i = 0; i < size; ++i) {
    xs[i] = readValue(command, "--x", arguments.values[0][i]);
    levels[i] = readValue(command, "--cl", arguments.values[1][i]);
  }
  std::vector<double> lower(size);
  std::vector<double> upper(size);
  {
    // The GIL is released only around the loop, which touches no Python objects; the arrays are
    // built after this scope ends, with the GIL held again.
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < size; ++i) {
      const fctable::GaussianInterval found =
          fctable::computeGaussianInterval(measurement, xs[i], levels[i]);
      lower[i] = found.lower;
      upper[i] = found.upper;
    }
  }
  // shapedArray rebuilds the broadcast shape from the flat vectors, which are in the same element
  // order as arguments.values.
  return {shapedArray(lower, arguments.shape), shapedArray(upper, arguments.shape),
          modelLine(measurement)};
}

// The mu and levels of a belt or a coverage, broadcast, read as --mu and
// --cl.
struct MeansAndLevels {
  Broadcast arguments;
  std::vector<double> mus;
  std::vector<double> levels;
};

MeansAndLevels meansAndLevels(Command command, const py::object& mu, const py::object& cl) {
  // mus and levels start empty and grow by one entry per broadcast element, so both end with
  // arguments.size() entries in flat element order; a refused element stops the read with
  // std::invalid_argument.
  MeansAndLevels read{broadcast({mu, cl}), {}, {}};
  for (std::size_t i = 0; i < read.arguments.size(); ++i) {
    read.mus.push_back(readValue(command, "--mu", read.arguments.values[0][i]));
    read.levels.push_back(readValue(command, "--cl", read.arguments.values[1][i]));
  }
  return read;
}

GaussianBeltResult gaussianBelt(const py::object& mu, const py::object& cl, double sigma,
                                const Range& range) {
  const Command command = Command::GaussianBelt;
  // Unlike gaussianInterval, the measurement is read before the arguments are broadcast, so a bad
  // sigma or range raises before a bad mu or cl.
  const fctable::GaussianMeasurement measurement = measurementOf(command, sigma, range);
  const MeansAndLevels read = meansAndLevels(command, mu, cl);
  const std::size_t size = read.mus.size();
  std::vector<double> x1(size);
  std::vector<double> x2(size);
  std::vector<double> probability(size);
  {
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < size; ++i) {
      // Each element is a separate call given a one-mean list, and front() takes the region of
      // that mean; elements with equal mu and cl are computed again each time.
      const fctable::GaussianRegion region =
          fctable::computeGaussianBelt(measurement, read.levels[i], {read.mus[i]}).regions.front();
      x1[i] = region.x1;
      x2[i] = region.x2;
      probability[i] = region.probability;
    }
  }
  const auto& shape = read.arguments.shape;
  return {shapedArray(x1, shape), shapedArray(x2, shape), shapedArray(probability, shape),
          modelLine(measurement)};
}

GaussianCoverageResult gaussianCoverage(const py::object& mu, const py::object& cl, double sigma,
                                        const Range& range) {
  const Command command = Command::GaussianCoverage;
  const fctable::GaussianMeasurement measurement = measurementOf(command, sigma, range);
  const MeansAndLevels read = meansAndLevels(command, mu, cl);
  std::vector<double> values(read.mus.size());
  {
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // As in the belt, one mean per call; values.front() is the coverage at that mean.
      values[i] = fctable::computeGaussianCoverage(measurement, read.levels[i], {read.mus[i]})
                      .values.front();
    }
  }
  return {shapedArray(values, read.arguments.shape), modelLine(measurement)};
}

// Its first line is the Python signature help() shows; its defaults must agree with the py::arg
// defaults in bindGaussianInterval.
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

const char* const kGaussianBeltDoc =
    R"(gaussian_belt(mu, cl=0.9, *, sigma=1.0, range=(0.0, inf))
--

The acceptance region [x1, x2] of each mean mu of a Gaussian measurement:
the x of largest ordering ratio holding cl, as `fc-table belt --gaussian`
gives it. mu (each within the range) and cl broadcast together.

Returns
-------
GaussianBelt
    .x1, .x2 (-inf or inf where the region reaches that far) and
    .probability: float arrays of the broadcast shape; .model.

Raises
------
ValueError
    For a value fc-table refuses, with its message.

Examples
--------
>>> fcsens.gaussian_belt(2.0).x2.round(2)
3.64
)";

const char* const kGaussianCoverageDoc =
    R"(gaussian_coverage(mu, cl=0.9, *, sigma=1.0, range=(0.0, inf))
--

The coverage of the intervals of a Gaussian measurement at each true mu
(each within the range): the probability of the x whose interval holds mu,
as `fc-table coverage --gaussian` gives it. x is continuous, so it is the
level, to the precision of the intervals' ends (1e-9).

Returns
-------
GaussianCoverage
    .coverage: a float array of the broadcast shape of mu and cl; .model.

Raises
------
ValueError
    For a value fc-table refuses, with its message.
)";

}  // namespace

// Registers the three result classes and the three functions; x or mu and cl may be given
// positionally, while sigma and range are keyword-only, and range converts from a Python pair of
// numbers through pybind11/stl.h.
void bindGaussianInterval(py::module_& module) {
  py::class_<GaussianIntervalResult>(module, "GaussianIntervals",
                                     "The intervals of fcsens.gaussian_interval.")
      .def_readonly("lower", &GaussianIntervalResult::lower, "The lower limits.")
      .def_readonly("upper", &GaussianIntervalResult::upper, "The upper limits.")
      .def_readonly("model", &GaussianIntervalResult::model, "The measurement, as fc-table names it.");
  // INFINITY, from <cmath>, is the default upper end, matching the docstring's (0.0, inf).
  module.def("gaussian_interval", &gaussianInterval, kGaussianIntervalDoc, py::arg("x"),
             py::arg("cl") = 0.9, py::kw_only(), py::arg("sigma") = 1.0,
             py::arg("range") = Range(0.0, INFINITY));
  py::class_<GaussianBeltResult>(module, "GaussianBelt", "The regions of fcsens.gaussian_belt.")
      .def_readonly("x1", &GaussianBeltResult::x1, "The lower ends of the regions.")
      .def_readonly("x2", &GaussianBeltResult::x2, "The upper ends of the regions.")
      .def_readonly("probability", &GaussianBeltResult::probability,
                    "The probability of each region at its mu.")
      .def_readonly("model", &GaussianBeltResult::model, "The measurement, as fc-table names it.");
  module.def("gaussian_belt", &gaussianBelt, kGaussianBeltDoc, py::arg("mu"), py::arg("cl") = 0.9,
             py::kw_only(), py::arg("sigma") = 1.0, py::arg("range") = Range(0.0, INFINITY));
  py::class_<GaussianCoverageResult>(module, "GaussianCoverage",
                                     "The coverage of fcsens.gaussian_coverage.")
      .def_readonly("coverage", &GaussianCoverageResult::coverage, "The coverage at each mu.")
      .def_readonly("model", &GaussianCoverageResult::model,
                    "The measurement, as fc-table names it.");
  module.def("gaussian_coverage", &gaussianCoverage, kGaussianCoverageDoc, py::arg("mu"),
             py::arg("cl") = 0.9, py::kw_only(), py::arg("sigma") = 1.0,
             py::arg("range") = Range(0.0, INFINITY));
}

}  // namespace fcsens_python
