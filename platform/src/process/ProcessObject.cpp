/*
 * Tracks a child by polling waitpid without blocking. Exit code queries, waits and the destructor
 * go through Collect, which records the status once; ended_ then prevents further waitpid calls on
 * a pid the system may reuse.
 */
#include "process/ProcessObject.h"

#include <sys/wait.h>

#include <cerrno>

#include "platform/kernel.h"

namespace platform {

namespace {
constexpr DWORD kSignalExitBase = 128;
}

ProcessObject::~ProcessObject() {
  if (!ended_) Collect();
}

void ProcessObject::Collect() {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  // A result of 0 means the child still runs and changes nothing.
  if (result == pid_) {
    ended_ = true;
    if (WIFEXITED(status)) {
      exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      // A child killed by SIGKILL, signal 9, reports 137.
      exitCode_ = kSignalExitBase + static_cast<DWORD>(WTERMSIG(status));
    }
  } else if (result < 0) {
    // Someone else collected it (or it was never ours): it has ended.
    ended_ = true;
    exitCode_ = static_cast<DWORD>(-1);
  }
}

DWORD ProcessObject::ExitCodeLocked() {
  if (!ended_) Collect();
  return ended_ ? exitCode_ : STILL_ACTIVE;
}

WaitOutcome ProcessObject::TryAcquire(DWORD) {
  if (!ended_) Collect();
  return ended_ ? WaitOutcome::Acquired : WaitOutcome::NotSignaled;
}

// Acquiring changes nothing but the recorded status, so an ended process stays signalled for every
// waiter.
void ProcessObject::Undo(DWORD, WaitOutcome) {}

}  // namespace platform
