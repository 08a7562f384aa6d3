// Numbers in the construction's messages.
#pragma once

#include <string>

namespace fctable {

// The shortest decimal that reads back as the value.
std::string shortestText(double value);

}  // namespace fctable
