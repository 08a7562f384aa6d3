// How long a command's computation will take, told before it starts: a
// model of the construction's work, a function of the command's options.
#pragma once

#include "options.h"

namespace fctable {

// The estimated time in seconds of the command's computation on the build
// machine (x86-64 at 2.6 GHz, otherwise idle), with its worker threads, as
// many as run at once on the cores. Meant to be right within a few times:
// enough to tell seconds from minutes and minutes from hours.
double estimatedSeconds(const Options& options);

}  // namespace fctable
