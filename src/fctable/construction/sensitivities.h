// The paper's conventions, the intervals and the average upper limits
// (sensitivities) computed under them. Pure computation: no I/O, no threads,
// no global state; errors are exceptions. Each computation is cut into
// independent units of work, which the caller may run on threads of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "construction.h"

namespace fctable {

// How the upper limits are turned into the published sensitivities.
struct Conventions {
  // Convention A: UL(n; b) becomes the largest UL(n; b') over b' in
  // [b, b + 1], sampled every backgroundStep, so that it never rises with b.
  // UL(n; b') jumps up and falls again along b'; a step of 0.02 can miss a
  // peak by enough to move a rounded average by 0.01, 0.002 does not.
  bool nonIncreasing = true;
  double backgroundStep = 0.002;
  // Convention B: each UL(n; b) is rounded to two decimals before averaging.
  bool roundLimits = true;
  // The grid on which mu is scanned before each limit is bisected.
  double muStep = 0.005;

  bool operator==(const Conventions&) const = default;
};

// The backgrounds b' over which convention A takes the largest upper limit:
// b itself, then b + step, b + 2 step, ... and b + 1, when convention A is on;
// b alone otherwise. Each value is rounded to a multiple of 1e-9, so that
// windows of different backgrounds share their common points exactly.
std::vector<double> backgroundWindow(double background, const Conventions& conventions);

// The value rounded to a multiple of 1e-9, and that multiple.
long long backgroundKey(double background);
double backgroundOfKey(long long key);

// The probability beyond the last Poisson weight is below this.
inline constexpr double kPoissonTail = 1e-12;

// The weights of the average upper limit, P(n; b) for n = 0 .. N, with N the
// first count whose upper tail P(n > N; b) is below kPoissonTail. b = 0 gives
// the single weight 1.
std::vector<double> poissonWeights(double background);

// One pass of a computation: `units` units of work, numbered from 0, that
// depend on nothing but the passes before. The pass takes roughly the share
// [fromPercent, toPercent] of the computation's time, for a progress
// indication.
struct WorkPass {
  std::size_t units;
  std::size_t fromPercent;
  std::size_t toPercent;
};

// Runs unit(i) once for every i of the pass, in any order and on any thread,
// and returns when all have run, passing on an exception a unit throws.
// Units of one pass write only results of their own.
using UnitOfWork = std::function<void(std::size_t unit)>;
using PassRunner = std::function<void(const WorkPass& pass, const UnitOfWork& unit)>;

// Runs every unit of the pass in order on the calling thread.
void runInOrder(const WorkPass& pass, const UnitOfWork& unit);

// [lower, upper] for count n over background b at level cl. With convention
// A the upper limit is the largest over the backgrounds of the window (one
// unit of work each); the lower limit is always that of b itself. Convention
// B does not apply to a single interval.
MuInterval countLimits(int n, double background, double cl, const Conventions& conventions,
                       const PassRunner& run = runInOrder);

struct SensitivityRequest {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  Conventions conventions;
};

// values[i][j] is the sensitivity at backgrounds[i] and levels[j]:
// the sum over n of P(n; b) UL(n; b) under the request's conventions.
struct SensitivityGrid {
  std::vector<double> backgrounds;
  std::vector<double> levels;
  std::vector<std::vector<double>> values;
};

// Two passes of one unit per confidence level and per distinct background b'
// of all the windows: the scans over mu, then the refinement of the limits
// that can be the largest of a window. The largest backgrounds, the longest
// units, are numbered first, so that threads taking the units in order
// finish together.
SensitivityGrid computeSensitivities(const SensitivityRequest& request,
                                     const PassRunner& run = runInOrder);

}  // namespace fctable
