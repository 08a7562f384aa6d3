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

// How far the unit of work running on this thread has come, from 0 to 1:
// a long unit says so now and then, for a progress indication within it.
// Nothing happens unless a listener is installed on the thread.
void reportUnitProgress(double fraction);

// While it lives, the unit progress reported on this thread goes to
// `listener` (the one installed before is restored afterwards).
class UnitProgressListener {
 public:
  explicit UnitProgressListener(std::function<void(double fraction)> listener);
  ~UnitProgressListener();
  UnitProgressListener(const UnitProgressListener&) = delete;
  UnitProgressListener& operator=(const UnitProgressListener&) = delete;

 private:
  std::function<void(double)> listener_;
  UnitProgressListener* outer_;
  friend void reportUnitProgress(double fraction);
  friend class UnitProgressShare;
};

// While it lives, the progress reported on this thread is the part [from,
// to] of what is reported around it: a unit made of parts gives each its
// share.
class UnitProgressShare {
 public:
  UnitProgressShare(double from, double to);
  ~UnitProgressShare();
  UnitProgressShare(const UnitProgressShare&) = delete;
  UnitProgressShare& operator=(const UnitProgressShare&) = delete;

 private:
  UnitProgressListener listener_;
};

}  // namespace fctable
