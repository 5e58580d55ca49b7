// A mutex: owned by one thread at a time, recursively. A named mutex also
// holds its lock file, which carries ownership between processes.
#pragma once

#include <memory>
#include <vector>

#include "kernel/NamedMutexFile.h"
#include "kernel/WaitableObject.h"

namespace platform {

class MutexObject : public WaitableObject, public std::enable_shared_from_this<MutexObject> {
 public:
  explicit MutexObject(std::unique_ptr<NamedMutexFile> file = nullptr) : file_(std::move(file)) {}

  // False (the caller does not own it) leaves the mutex as it was.
  bool Release(DWORD threadId);
  // The thread ended: every mutex it still owns is abandoned.
  static void AbandonAll(DWORD threadId, std::vector<std::weak_ptr<MutexObject>>& owned);

  WaitOutcome TryAcquire(DWORD threadId) override;
  void Undo(DWORD threadId, WaitOutcome outcome) override;
  bool NeedsPolling() const override { return file_ != nullptr; }

 private:
  void GiveUp(bool clean);

  std::unique_ptr<NamedMutexFile> file_;
  DWORD owner_ = 0;
  LONG recursion_ = 0;
  bool abandoned_ = false;
};

}  // namespace platform
