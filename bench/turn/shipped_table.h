// The table shipped in data/, loaded once by the program's own table reader.
#pragma once

#include "sensitivity_table.h"

namespace bench {

const sensitivity::SensitivityTable& shippedTable();

}  // namespace bench
