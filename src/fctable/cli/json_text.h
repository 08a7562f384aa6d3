// JSON output: documents built with nlohmann-json, written with every
// number in its shortest round-trip form.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "options.h"

namespace fctable {

using Json = nlohmann::ordered_json;

// The fields every document starts with: program, version and command.
Json jsonDocument(Command command);

// One field per line at the top level, each element of an array of objects
// or arrays on a line of its own. Numbers are written with std::to_chars,
// the shortest text that reads back as the same double: nlohmann-json's own
// writer is not always shortest (4.884004237244294 comes out as
// 4.8840042372442944). A number that is not finite is written as null.
std::string jsonText(const Json& document);

}  // namespace fctable
