// Where the upper limit of a count jumps up as the background grows.
//
// Along b', the upper limit in s = mu + b', S(b') = UL(n; b') + b', never
// falls: a larger b' raises R of the counts below b' against those above
// it, so the counts ranked before n (once n is below the count of largest R)
// can only leave that set, and n stays accepted wherever it was. Between
// jumps UL itself falls: where it is a level crossing S stays put (UL falls
// at slope 1), and where it is the top of a band, the rank crossing U of n
// and a count j > b', S moves at U (1 - n/b') / (j - n) < U / j < 1. So
// UL(n; b') is a saw-tooth. A tooth starts where the top of a band of
// counts ranked before n, rising with b', passes the falling level crossing
// of the band's probability: an accepted island is born there, above the
// limit so far, and UL jumps up to it.
#pragma once

#include <vector>

#include "count_bands.h"
#include "count_tables.h"

namespace fctable {

// The bands of counts ranked before n (CountBands) whose top passes the
// falling level crossing of the band's probability between b' =
// fromBackground and toBackground: in each an island is born there, once,
// and stays. Given the upper limits in s at both ends (fromMean, toMean),
// only the bands between them are looked at: every tooth of UL(n; b') that
// starts in the window starts in one of these. (An island can also be born
// in a gap below the limit; such a band may be listed too, and raises
// nothing.)
std::vector<int> risingBands(const CountTables& counts, double cl, int n, double fromBackground,
                             double toBackground, double fromMean, double toMean);

// Whether, at the bands' background, the top of `band` has passed that
// crossing: it lies above the band's peak and is accepted. False before
// the band's island is born, true after.
bool pastRise(const CountBands& bands, int band);

// The start of the tooth of a rising band: just above `background` the
// band's top is accepted, and UL jumps to `mean` - `background`.
struct LimitRise {
  double background;
  double mean;
};

// Where the top of the rising band passes the falling level crossing of
// the band's probability, both to a few ulps.
LimitRise limitRise(const CountTables& counts, double cl, int n, int band, double fromBackground,
                    double toBackground);

}  // namespace fctable
