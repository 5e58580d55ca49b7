/*
 * Switches the signal under the lock shared through KernelSync, then wakes waiters so they test
 * again.
 */
#include "kernel/EventObject.h"

#include "kernel/KernelSync.h"

namespace platform {

void EventObject::Set() {
  {
    std::lock_guard lock(KernelSync::Lock());
    signaled_ = true;
  }
  KernelSync::NotifyAll();
}

void EventObject::Reset() {
  std::lock_guard lock(KernelSync::Lock());
  signaled_ = false;
}

WaitOutcome EventObject::TryAcquire(DWORD) {
  if (!signaled_) return WaitOutcome::NotSignaled;
  // An auto-reset event is used up by one acquire; Undo restores it.
  if (!manualReset_) signaled_ = false;
  return WaitOutcome::Acquired;
}

void EventObject::Undo(DWORD, WaitOutcome) { signaled_ = true; }

}  // namespace platform
