// What the layer keeps per thread: its id, its last error, and the work to do
// when it ends (abandon the mutexes it owns, drop its message queue). For
// threads the layer starts that work runs before the thread handle is
// signalled; for any other thread it runs as the thread's locals are torn down.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace platform {

class MutexObject;

class ThreadState {
 public:
  static ThreadState& Current();

  DWORD ThreadId() const { return threadId_; }
  DWORD lastError = 0;
  // Mutexes this thread has taken and may still own; touched only by the
  // thread itself, under KernelSync::Lock().
  std::vector<std::weak_ptr<MutexObject>> ownedMutexes;

  // Exit work runs once, in the order added.
  void AtExit(std::function<void()> work);
  void RunExitWork();

  ThreadState();
  ~ThreadState();
  ThreadState(const ThreadState&) = delete;
  ThreadState& operator=(const ThreadState&) = delete;

 private:
  DWORD threadId_;
  std::vector<std::function<void()>> exitWork_;
};

}  // namespace platform
