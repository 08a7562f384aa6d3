#include "worker_threads.h"

namespace fctable {
namespace {

// Reports one pass as its share [from, to] of the whole, in hundredths.
ProgressObserver shareOf(const ProgressObserver& observer, std::size_t from, std::size_t to) {
  if (!observer) return {};
  return [observer, from, to](double done, std::size_t total) {
    const double share = static_cast<double>(to - from);
    observer(total == 0 ? static_cast<double>(to)
                        : static_cast<double>(from) + done * share / static_cast<double>(total),
             100);
  };
}

}  // namespace

PassRunner onWorkerThreads(unsigned threads, const ProgressObserver& observer) {
  return [threads, observer](const WorkPass& pass, const UnitOfWork& unit) {
    runTasks(pass.units, threads, unit, shareOf(observer, pass.fromPercent, pass.toPercent));
  };
}

}  // namespace fctable
