/*
 * Prints the program's banner on the console as five list-directed records, one writeList call
 * each.
 */
#include "banner.h"

namespace sensitivity {

using recio::OutputItem;

void printBanner(recio::ConsoleWriter& console) {
  // The first record is just blanks.
  console.writeList({OutputItem::character("  ")});
  console.writeList({OutputItem::character("    Estimation of sensitivity of experiment"),
                     OutputItem::character(" in accordance")});
  console.writeList({OutputItem::character("    with the Feldman-Cousins procedure"),
                     OutputItem::character(" (PRD 57(1998)3873)")});
  console.writeList({OutputItem::character("           for given background and no true signal")});
  console.writeList({OutputItem::character("                      FCS team 2026")});
}

}  // namespace sensitivity
