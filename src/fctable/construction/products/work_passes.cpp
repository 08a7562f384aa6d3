// The plain way to run the units of work of a computation, and the progress
// a unit reports within itself.
#include "fcsens/work_passes.h"

#include <algorithm>

namespace fctable {
namespace {

// The listener of the unit running on this thread: the state of one call
// on one thread, not shared with any other.
thread_local UnitProgressListener* currentListener = nullptr;

}  // namespace

void runInOrder(const WorkPass& pass, const UnitOfWork& unit) {
  for (std::size_t i = 0; i < pass.units; ++i) unit(i);
}

void reportUnitProgress(double fraction) {
  if (currentListener != nullptr) currentListener->listener_(std::clamp(fraction, 0.0, 1.0));
}

UnitProgressListener::UnitProgressListener(std::function<void(double fraction)> listener)
    : listener_(std::move(listener)), outer_(currentListener) {
  currentListener = this;
}

UnitProgressListener::~UnitProgressListener() { currentListener = outer_; }

UnitProgressShare::UnitProgressShare(double from, double to)
    : listener_([from, to](double fraction) {
        // The listener around this one: reported without coming back here.
        UnitProgressListener* self = currentListener;
        currentListener = self->outer_;
        reportUnitProgress(from + (to - from) * fraction);
        currentListener = self;
      }) {}

UnitProgressShare::~UnitProgressShare() = default;

}  // namespace fctable
