// The text of fc-table --help: every option, its default and the exit
// statuses.
#pragma once

#include <string>

namespace fctable {

std::string usageText();

}  // namespace fctable
