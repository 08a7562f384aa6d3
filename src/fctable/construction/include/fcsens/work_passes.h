// A computation cut into independent units of work, which the caller may
// run on threads of its own.
#pragma once

#include <cstddef>
#include <functional>

namespace fctable {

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

}  // namespace fctable
