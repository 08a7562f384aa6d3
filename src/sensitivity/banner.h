#pragma once

#include "console_writer.h"

namespace sensitivity {

// The five banner records, one list-directed statement each.
void printBanner(recio::ConsoleWriter& console);

}  // namespace sensitivity
