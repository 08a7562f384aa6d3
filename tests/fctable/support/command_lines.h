// Command lines parsed in-process, for the tests of the options.
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace fctable::testing {

inline Options parseLine(const std::vector<std::string>& args) {
  std::vector<const char*> pointers;
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  return parseOptions(pointers);
}

// The line as a message shows it.
inline std::string shown(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += arg + " ";
  return text;
}

// The message of the UsageError the line is refused with; "" if it runs.
inline std::string refusalOf(const std::vector<std::string>& args) {
  try {
    parseLine(args);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

}  // namespace fctable::testing
