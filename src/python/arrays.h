// numpy broadcasting of the array arguments, and the results given back in
// the broadcast shape.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <vector>

namespace fcsens_python {

namespace py = pybind11;

// The arguments broadcast together as numpy does: their common shape, and
// each argument's values over it, flat in C order.
struct Broadcast {
  std::vector<py::ssize_t> shape;
  std::vector<std::vector<double>> values;
  std::size_t size() const { return values.empty() ? 0 : values.front().size(); }
};

// Raises numpy's ValueError where it cannot convert or broadcast them.
Broadcast broadcast(const std::vector<py::object>& arguments);

// The values as an array of the shape; a 0-d result as a numpy scalar.
template <typename Value>
py::object shapedArray(const std::vector<Value>& values, const std::vector<py::ssize_t>& shape) {
  py::array_t<Value> array(shape);
  std::copy(values.begin(), values.end(), array.mutable_data());
  if (shape.empty()) return array[py::tuple()];
  return array;
}

// The items as nested lists of the shape; a 0-d result as the item itself.
py::object nestedLists(const std::vector<py::object>& items, const std::vector<py::ssize_t>& shape);

// The distinct values, increasing.
std::vector<double> distinct(std::vector<double> values);

}  // namespace fcsens_python
