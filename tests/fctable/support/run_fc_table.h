// Runs the built fc-table as a child process and collects what it wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fctable::testing {

struct ProgramRun {
  std::string out;
  std::string err;
  int exitStatus = -1;  // -1 unless it exited
  int signal = 0;
};

// Standard input is /dev/null; standard output is a pipe, or the file
// `stdoutPath` (opened for writing) when given; standard error a pipe.
ProgramRun runFcTable(const std::vector<std::string>& args,
                      const std::optional<std::string>& stdoutPath = std::nullopt);

}  // namespace fctable::testing
