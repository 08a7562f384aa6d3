// Where two counts swap places in the ranking by the likelihood ratio R.
#pragma once

#include "count_tables.h"

namespace fctable {

// The mean s = mu + b at which count `high` overtakes count `low` < high:
// for s above it R(high) > R(low), at it and below R(low) >= R(high) (and a
// tie goes to the lower count). In closed form, since log R(n) + s is
// n log s - n log m + m with m = max(n, b), linear in log s. Counts that are
// both below b tie at s = b and the higher one leads above it: their
// crossing is b itself. Never below b.
double rankCrossing(const CountTables& counts, double background, int low, int high);

}  // namespace fctable
