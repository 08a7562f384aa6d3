/*
 * Turns Python arguments into flat double vectors over one broadcast shape, and turns per-element
 * results back into that shape. A caller runs broadcast first, computes one result per flat index
 * of its values, then hands the results and the same shape to shapedArray or nestedLists, which
 * both walk them in C order.
 */
#include "arrays.h"

#include <algorithm>

namespace fcsens_python {
namespace {

// The lists of the items from `first` on, `shape[axis]` of them at this
// level.
py::object nestedFrom(const std::vector<py::object>& items, const std::vector<py::ssize_t>& shape,
                      std::size_t axis, std::size_t& next) {
  // The shared counter next advances across the whole recursion, so items fill the shape in C
  // order: for shape {2, 3}, items 0 to 2 make the first inner list and 3 to 5 the second.
  if (axis == shape.size()) return items[next++];
  py::list level;
  for (py::ssize_t i = 0; i < shape[axis]; ++i) level.append(nestedFrom(items, shape, axis + 1, next));
  return level;
}

}  // namespace

Broadcast broadcast(const std::vector<py::object>& arguments) {
  // Python numbers alone need no numpy: the common call of one value each.
  Broadcast scalars;
  for (const py::object& argument : arguments) {
    // Python bools pass the int check, so they are excluded here and sent down the numpy path.
    if (!(py::isinstance<py::float_>(argument) || py::isinstance<py::int_>(argument)) ||
        py::isinstance<py::bool_>(argument)) {
      break;
    }
    // Each number becomes a one-element vector and shape stays empty, so size() is 1 and results
    // come back 0-d.
    scalars.values.push_back({argument.cast<double>()});
  }
  if (scalars.values.size() == arguments.size()) return scalars;

  // numpy's own ValueError where it cannot.
  const py::module_ numpy = py::module_::import("numpy");
  py::list asFloat;
  for (const py::object& argument : arguments) {
    asFloat.append(numpy.attr("asarray")(argument, py::arg("dtype") = "float64"));
  }
  const py::tuple arrays = numpy.attr("broadcast_arrays")(*asFloat);
  Broadcast result;
  for (const py::handle array : arrays) {
    // forcecast with c_style yields contiguous C-order doubles even when broadcast_arrays returns
    // strided views.
    const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
    if (result.shape.empty() && result.values.empty()) {
      result.shape.assign(values.shape(), values.shape() + values.ndim());
    }
    result.values.emplace_back(values.data(), values.data() + values.size());
  }
  return result;
}

py::object nestedLists(const std::vector<py::object>& items, const std::vector<py::ssize_t>& shape) {
  std::size_t next = 0;
  return nestedFrom(items, shape, 0, next);
}

std::vector<double> distinct(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // std::unique drops only adjacent repeats, so the sort must come first.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace fcsens_python
