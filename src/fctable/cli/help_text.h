// The help texts of fc-table and of each command, written from the option
// table so that every option is described.
#pragma once

#include <string>

#include "options.h"

namespace fctable {

std::string topHelpText();
std::string commandHelpText(Command command);

// "fc-table 0.1": the version the project's build declares.
std::string versionText();

}  // namespace fctable
