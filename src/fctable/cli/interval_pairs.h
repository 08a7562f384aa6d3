// `interval --pairs FILE`: the interval of each row n,b of a CSV file, in
// the order of the rows, in every output format.
#pragma once

#include "commands.h"
#include "option_table.h"
#include "fcsens/work_passes.h"

namespace fctable {

// Whether --pairs gives this option's values (--n and --b).
bool givenByPairs(const OptionSpec& spec);

// Throws UsageError for options that --pairs cannot go with: --n, --b and
// --plot.
void checkPairsOptions(const Options& options);

// Reads the rows (count_pairs.h), computes their intervals at every level,
// one unit of work per background, and writes them. Throws
// std::runtime_error for a file that cannot be read or a row that is not
// one.
CommandOutput intervalPairs(const Options& options, const PassRunner& run);

}  // namespace fctable
