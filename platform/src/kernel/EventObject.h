// A manual- or auto-reset event.
#pragma once

#include "kernel/WaitableObject.h"

namespace platform {

// TryAcquire and Undo take no lock themselves, so the caller must hold KernelSync::Lock().
class EventObject : public WaitableObject {
 public:
  EventObject(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

  void Set();
  void Reset();

  WaitOutcome TryAcquire(DWORD threadId) override;
  void Undo(DWORD threadId, WaitOutcome outcome) override;

 private:
  const bool manualReset_;
  // Guarded by KernelSync::Lock(), which Set and Reset take.
  bool signaled_;
};

}  // namespace platform
