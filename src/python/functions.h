// The functions of the Python module, each bound by a function of its own
// file: the construction's products, and the shared signature of their
// model and convention keywords.
#pragma once

#include <pybind11/pybind11.h>

namespace fcsens_python {

namespace py = pybind11;

void bindInterval(py::module_& module);
void bindBelt(py::module_& module);
void bindCoverage(py::module_& module);
void bindSensitivity(py::module_& module);
// The Gaussian measurement: gaussian_interval, gaussian_belt and
// gaussian_coverage.
void bindGaussianInterval(py::module_& module);

// The docstring's lines on the keywords of the model and the conventions.
extern const char* const kModelKeywordsDoc;
extern const char* const kConventionKeywordsDoc;

}  // namespace fcsens_python
