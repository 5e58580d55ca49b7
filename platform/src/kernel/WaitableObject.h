// A kernel object a thread can wait for. Every call below is made with
// KernelSync::Lock() held, on the waiting thread.
#pragma once

#include "core/HandleTable.h"
#include "platform/types.h"

namespace platform {

enum class WaitOutcome { NotSignaled, Acquired, Abandoned };

class WaitableObject : public PlatformObject {
 public:
  // Takes the object if it is signalled (an auto-reset event resets, a mutex
  // becomes owned by the thread).
  virtual WaitOutcome TryAcquire(DWORD threadId) = 0;
  // Gives back what TryAcquire took, so a wait for all objects takes all of
  // them or none.
  virtual void Undo(DWORD threadId, WaitOutcome outcome) = 0;
  // An object whose state changes outside this process is polled.
  virtual bool NeedsPolling() const { return false; }
};

}  // namespace platform
