/*
 * Runs the built fc-table through testsupport::runProgram, sending standard output to the file
 * stdoutPath when one is given, and reports exitStatus -1 when the child did not exit.
 */
#include "run_fc_table.h"

#include "child_process.h"

namespace fctable::testing {

ProgramRun runFcTable(const std::vector<std::string>& args,
                      const std::optional<std::string>& stdoutPath) {
  testsupport::ChildSetup setup;
  if (stdoutPath) setup.output = {testsupport::OutputTo::File, *stdoutPath, std::nullopt};
  const testsupport::ChildOutcome child = testsupport::runProgram(FCTABLE_BINARY, args, setup);
  return {child.out, child.err, child.exited ? child.status : -1, child.signal};
}

}  // namespace fctable::testing
