// A child process started by CreateProcessA: signalled once it has ended,
// when its exit status has been collected.
#pragma once

#include <sys/types.h>

#include "kernel/WaitableObject.h"

namespace platform {

class ProcessObject : public WaitableObject {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}
  // A child still running when the last handle goes is collected by no one;
  // it stays a zombie until this process ends, as it would be unwaited.
  ~ProcessObject() override;

  // STILL_ACTIVE while running. Called with KernelSync::Lock() held.
  DWORD ExitCodeLocked();

  WaitOutcome TryAcquire(DWORD threadId) override;
  void Undo(DWORD threadId, WaitOutcome outcome) override;
  // The child's end is noticed by polling waitpid.
  bool NeedsPolling() const override { return true; }

 private:
  void Collect();

  pid_t pid_;
  bool ended_ = false;
  DWORD exitCode_ = 0;
};

}  // namespace platform
