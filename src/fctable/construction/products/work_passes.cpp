// The plain way to run the units of work of a computation.
#include "fcsens/work_passes.h"

namespace fctable {

void runInOrder(const WorkPass& pass, const UnitOfWork& unit) {
  for (std::size_t i = 0; i < pass.units; ++i) unit(i);
}

}  // namespace fctable
