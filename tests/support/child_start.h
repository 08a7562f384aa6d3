// What the forked processes of the child-process runner do before the
// child's program (or code) runs: the relay of a foreground job, the
// standard streams, the working directory, privileges and limits. All they
// need is prepared before the fork, so that they make system calls only.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

#include "child_process.h"

namespace testsupport {

// A source of descriptor 2: a duplicate of descriptor 1.
inline constexpr int kSameAsOutputFd = -2;

struct StartPlan {
  char* const* argv = nullptr;  // null-terminated, argv[0] the program; null: run body
  const std::function<void()>* body = nullptr;
  const char* directory = nullptr;  // null: stay where the test process is
  int streams[3] = {-1, -1, -1};    // the sources of descriptors 0, 1 and 2; -1: closed
  int terminal = -1;                // the pseudo-terminal's slave, if there is one
  bool foregroundJob = false;
  bool unprivileged = false;
  std::vector<ResourceLimit> limits;  // those set from the start
  std::vector<int> parentSide;        // the test process's ends: closed at once
  std::vector<int> childSide;         // closed once the standard streams are in place
  int startFailureFd = -1;            // closed by exec, or before body runs
  int statusFd = -1;                  // where the relay reports
};

// The step at which a start failed.
enum class StartStage : int { Session, Terminal, Redirect, Directory, Privileges, Limit, Exec };

// Written on the start-failure pipe by a process that gives up.
struct StartFailure {
  StartStage stage;
  int error;
};

const char* stageName(StartStage stage);

// Written first on the status pipe by the relay: the child's pid, or -1 and
// the error of its fork. The child's wait status follows.
struct RelayReport {
  pid_t pid;
  int error;
};

// Runs in the process just forked: the relay (for a foreground job) or the
// child itself.
[[noreturn]] void startForked(const StartPlan& plan);

}  // namespace testsupport
