#pragma once

namespace sensitivity {

// The five banner records, one list-directed statement each.
void printBanner();

}  // namespace sensitivity
