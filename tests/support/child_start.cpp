#include "child_start.h"

#include <grp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace testsupport {
namespace {

[[noreturn]] void failStart(const StartPlan& plan, StartStage stage) {
  const StartFailure report{stage, errno};
  const ssize_t ignored = write(plan.startFailureFd, &report, sizeof report);
  (void)ignored;
  _exit(kSetupFailed);
}

// Every signal at its default action and none blocked, as a program expects
// to start: ignored signals would stay ignored across exec, and blocked ones
// blocked.
void resetSignalsForExec() {
  struct sigaction byDefault;
  std::memset(&byDefault, 0, sizeof byDefault);
  byDefault.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Makes the process's group the terminal's foreground group. A background
// group may take the terminal only with SIGTTOU blocked.
void takeTerminal(const StartPlan& plan) {
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  if (tcsetpgrp(plan.terminal, getpid()) != 0) failStart(plan, StartStage::Terminal);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void redirect(const StartPlan& plan) {
  for (int target = 0; target < 3; ++target) {
    int source = plan.streams[target];
    if (source == kSameAsOutputFd) source = plan.streams[1] >= 0 ? 1 : -1;
    if (source < 0) {
      close(target);
    } else if (dup2(source, target) != target) {
      failStart(plan, StartStage::Redirect);
    }
  }
  for (int fd : plan.childSide) close(fd);
  // Nothing but 0, 1 and 2 reaches a program.
  if (plan.argv != nullptr) close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
}

void dropPrivileges(const StartPlan& plan) {
  if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0) {
    failStart(plan, StartStage::Privileges);
  }
}

// The child's own process: it puts everything in place, then runs the
// program or the code.
[[noreturn]] void becomeChild(const StartPlan& plan) {
  if (plan.foregroundJob) {
    setpgid(0, 0);
    if (plan.terminal >= 0) takeTerminal(plan);
  }
  if (plan.argv != nullptr) resetSignalsForExec();
  redirect(plan);
  if (plan.directory != nullptr && chdir(plan.directory) != 0) failStart(plan, StartStage::Directory);
  if (plan.unprivileged) dropPrivileges(plan);
  for (const ResourceLimit& limit : plan.limits) {
    const rlimit value = {limit.value, limit.value};
    if (setrlimit(limit.resource, &value) != 0) failStart(plan, StartStage::Limit);
  }
  if (plan.argv != nullptr) {
    execv(plan.argv[0], plan.argv);
    failStart(plan, StartStage::Exec);
  }
  close(plan.startFailureFd);
  (*plan.body)();
  _exit(kBodyReturned);
}

// The relay: a session leader that forks the child and passes its wait
// status back on plan.statusFd.
[[noreturn]] void runRelay(const StartPlan& plan) {
  if (setsid() < 0) failStart(plan, StartStage::Session);
  if (plan.terminal >= 0 && ioctl(plan.terminal, TIOCSCTTY, 0) != 0) failStart(plan, StartStage::Terminal);
  const pid_t child = fork();
  if (child == 0) becomeChild(plan);
  const RelayReport report{child, child < 0 ? errno : 0};
  // The terminal may be hung up while the relay still waits for the child's
  // status: SIGHUP must not end the relay.
  std::signal(SIGHUP, SIG_IGN);
  ssize_t ignored = write(plan.statusFd, &report, sizeof report);
  if (child < 0) _exit(1);
  const auto keep = static_cast<unsigned>(plan.statusFd);
  close_range(0, keep - 1, 0);
  close_range(keep + 1, ~0U, 0);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  ignored = write(plan.statusFd, &status, sizeof status);
  (void)ignored;
  _exit(0);
}

}  // namespace

const char* stageName(StartStage stage) {
  switch (stage) {
    case StartStage::Session: return "making a new session";
    case StartStage::Terminal: return "taking the terminal";
    case StartStage::Redirect: return "redirecting the standard streams";
    case StartStage::Directory: return "entering the working directory";
    case StartStage::Privileges: return "dropping privileges";
    case StartStage::Limit: return "setting a resource limit";
    case StartStage::Exec: return "exec";
  }
  return "?";
}

void startForked(const StartPlan& plan) {
  for (int fd : plan.parentSide) close(fd);
  if (plan.foregroundJob) runRelay(plan);
  becomeChild(plan);
}

}  // namespace testsupport
