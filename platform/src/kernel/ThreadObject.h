// A thread started through _beginthreadex: signalled once it has ended, with
// its exit code and the priority it was given.
#pragma once

#include <atomic>

#include "kernel/WaitableObject.h"

namespace platform {

class ThreadObject : public WaitableObject {
 public:
  void Finish(DWORD exitCode);
  // STILL_ACTIVE while running.
  DWORD ExitCode() const;

  std::atomic<int> priority{0};

  WaitOutcome TryAcquire(DWORD threadId) override;
  void Undo(DWORD threadId, WaitOutcome outcome) override;

 private:
  bool finished_ = false;
  DWORD exitCode_ = 0;
};

}  // namespace platform
