/*
 * Runs the built fc-table through testsupport::runProgram, with stdoutPath in the second slot of
 * its setup, and reports exitStatus -1 unless the child exited.
 */
#include "run_fc_table.h"

#include "child_process.h"

namespace fctable::testing {

ProgramRun runFcTable(const std::vector<std::string>& args,
                      const std::optional<std::string>& stdoutPath) {
  const testsupport::ChildOutcome child =
      testsupport::runProgram(FCTABLE_BINARY, args, {std::nullopt, stdoutPath});
  return {child.out, child.err, child.exited ? child.status : -1, child.signal};
}

}  // namespace fctable::testing
