// The text of fc-table --help.
#include "help_text.h"

namespace fctable {

std::string usageText() {
  return R"(Usage: fc-table [OPTION]...
Computes Feldman-Cousins average upper limits (sensitivities) for a Poisson
count with known background b and no true signal, from the construction of
G.J. Feldman and R.D. Cousins, PRD 57(1998)3873. Without options it writes
the paper's Table XII in the layout of the calculator's fc_tab12.dat.

Output:
  -o, --output FILE      write to FILE instead of standard output
      --format FORMAT    table (the calculator's layout, the default), csv
                         or json
      --digits N         decimals of csv, json and --limits output
                         (default 2); a table always has two
Table:
      --backgrounds LIST backgrounds, comma-separated values and
                         FIRST:LAST:STEP ranges, 0 to 1000
                         (default 0:4:0.5,5:15:1, Table XII's)
      --cl LIST          confidence levels in (0, 1)
                         (default 0.6827,0.90,0.95,0.99)
                         A table needs 20 increasing backgrounds and the
                         four default levels.
One interval:
      --limits           print [lower, upper] of mu for one count
      --n N              the observed count
      --b B              the background
      --cl C             one confidence level
Accuracy of the calculator:
      --accuracy         compare the calculator's interpolation of its table
                         (the one fc-table writes by default) with the
                         values computed, under the conventions chosen, at
                         each background of --backgrounds (default
                         0:15:0.01,15.1:100:0.1): the largest absolute and
                         relative difference per level, over b <= 15 and
                         b > 15, and where
Construction:
      --no-monotone      convention A off: UL(n; b) is not replaced by the
                         largest UL(n; b') over b' in [b, b+1]
      --b-step STEP      the b' step of convention A (default 0.002,
                         0.0001 to 1)
      --no-round         convention B off: UL(n; b) is not rounded to two
                         decimals before averaging
      --plain            both conventions off
      --mu-step STEP     scan step in mu before bisection (default 0.005,
                         at most 0.005)
  -j, --threads N        worker threads (default: one per core)
  -h, --help             show this help and exit

Exit status: 0 on success, 1 if the result cannot be computed or written,
2 on misuse (a message says why).
)";
}

}  // namespace fctable
