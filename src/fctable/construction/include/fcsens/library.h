// The whole interface of the installed library, and the namespace fcsens as
// a name for the construction's own namespace fctable: users write
// fcsens::computeInterval(...).
#pragma once

#include "bands.h"
#include "fcsens.h"

namespace fcsens = fctable;
