// Numbers in the construction's messages.
#include "shortest_text.h"

#include <charconv>

namespace fctable {

std::string shortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace fctable
