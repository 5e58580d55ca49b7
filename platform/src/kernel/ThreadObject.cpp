/*
 * Keeps a thread's end state under KernelSync::Lock() and wakes waiters once it is set.
 */
#include "kernel/ThreadObject.h"

#include "kernel/KernelSync.h"
#include "platform/kernel.h"

namespace platform {

void ThreadObject::Finish(DWORD exitCode) {
  {
    std::lock_guard lock(KernelSync::Lock());
    finished_ = true;
    exitCode_ = exitCode;
  }
  KernelSync::NotifyAll();
}

DWORD ThreadObject::ExitCode() const {
  std::lock_guard lock(KernelSync::Lock());
  return finished_ ? exitCode_ : STILL_ACTIVE;
}

// Taking leaves finished_ set, so later waits succeed too and Undo has nothing to restore.
WaitOutcome ThreadObject::TryAcquire(DWORD) { return finished_ ? WaitOutcome::Acquired : WaitOutcome::NotSignaled; }

void ThreadObject::Undo(DWORD, WaitOutcome) {}

}  // namespace platform
