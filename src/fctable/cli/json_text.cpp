/*
 * Writes nlohmann ordered_json documents in a fixed layout. Top-level fields go one per line, each
 * element of an array of objects or arrays goes on a line of its own, and everything deeper is
 * written on one line by writeCompact. Doubles pass through std::to_chars instead of the library's
 * dump. Because Json is ordered, the fields jsonDocument sets stay first, in insertion order.
 */
#include "json_text.h"

#include <charconv>
#include <cmath>

namespace fctable {
namespace {

// Recursive. Keys and scalars other than floats go through dump, so only floats take the to_chars
// path, where infinities and NaN become null.
void writeCompact(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, field] : value.items()) {
        out += first ? "" : ", ";
        out += Json(key).dump() + ": ";
        writeCompact(field, out);
        first = false;
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < value.size(); ++i) {
        out += i == 0 ? "" : ", ";
        writeCompact(value[i], out);
      }
      out += ']';
      return;
    }
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      if (!std::isfinite(number)) {
        out += "null";
        return;
      }
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
      out.append(buffer, result.ptr);
      return;
    }
    default:
      out += value.dump();
  }
}

// The layout is chosen from the first element alone.
bool isArrayOfContainers(const Json& value) {
  return value.is_array() && !value.empty() && (value[0].is_object() || value[0].is_array());
}

}  // namespace

Json jsonDocument(Command command) {
  Json document;
  document["program"] = "fc-table";
  document["version"] = FCTABLE_VERSION;
  document["command"] = std::string(commandName(command));
  return document;
}

std::string jsonText(const Json& document) {
  // A value that is not an object, or an empty object, is written compactly on one line.
  if (!document.is_object() || document.empty()) {
    std::string out;
    writeCompact(document, out);
    return out + "\n";
  }
  std::string out = "{";
  bool first = true;
  for (const auto& [key, field] : document.items()) {
    out += first ? "\n  " : ",\n  ";
    out += Json(key).dump() + ": ";
    first = false;
    if (!isArrayOfContainers(field)) {
      writeCompact(field, out);
      continue;
    }
    out += "[";
    for (std::size_t i = 0; i < field.size(); ++i) {
      out += i == 0 ? "\n    " : ",\n    ";
      writeCompact(field[i], out);
    }
    out += "\n  ]";
  }
  return out + "\n}\n";
}

}  // namespace fctable
