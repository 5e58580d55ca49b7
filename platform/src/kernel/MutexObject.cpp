/*
 * Keeps a mutex's owner, recursion count and abandoned mark, and passes ownership of a named one
 * on to its lock file. TryAcquire adds the mutex to the current thread's ownedMutexes and GiveUp
 * takes it off; AbandonAll goes through such a list for what the thread still owns. Release and
 * AbandonAll take the kernel lock and notify waiters after dropping it, while the other methods
 * take no lock themselves.
 */
#include "kernel/MutexObject.h"

#include <algorithm>

#include "kernel/KernelSync.h"
#include "kernel/ThreadState.h"

namespace platform {

// The mutex is listed under the calling thread, so threadId has to be that thread's id. An owner
// acquiring again only raises the count: two acquires need two releases.
WaitOutcome MutexObject::TryAcquire(DWORD threadId) {
  if (owner_ == threadId) {
    ++recursion_;
    return WaitOutcome::Acquired;
  }
  if (owner_ != 0) return WaitOutcome::NotSignaled;
  bool abandoned = abandoned_;
  if (file_) {
    bool diedHolding = false;
    if (!file_->TryLock(&diedHolding)) return WaitOutcome::NotSignaled;
    abandoned = abandoned || diedHolding;
  }
  owner_ = threadId;
  recursion_ = 1;
  abandoned_ = false;
  ThreadState::Current().ownedMutexes.push_back(weak_from_this());
  return abandoned ? WaitOutcome::Abandoned : WaitOutcome::Acquired;
}

// Reverses one TryAcquire. An Abandoned outcome must reach the next owner again: a named mutex
// keeps the held mark in its file, an unnamed one gets abandoned_ set back.
void MutexObject::Undo(DWORD, WaitOutcome outcome) {
  if (--recursion_ > 0) return;
  GiveUp(outcome != WaitOutcome::Abandoned);
  abandoned_ = file_ == nullptr && outcome == WaitOutcome::Abandoned;
}

bool MutexObject::Release(DWORD threadId) {
  {
    std::lock_guard lock(KernelSync::Lock());
    if (owner_ != threadId) return false;
    if (--recursion_ > 0) return true;
    GiveUp(true);
  }
  KernelSync::NotifyAll();
  return true;
}

void MutexObject::GiveUp(bool clean) {
  owner_ = 0;
  recursion_ = 0;
  if (file_) file_->Unlock(clean);
  auto& owned = ThreadState::Current().ownedMutexes;
  std::erase_if(owned, [this](const std::weak_ptr<MutexObject>& entry) {
    auto mutex = entry.lock();
    return mutex == nullptr || mutex.get() == this;
  });
}

void MutexObject::AbandonAll(DWORD threadId, std::vector<std::weak_ptr<MutexObject>>& owned) {
  // Declared outside the locked block, so a mutex whose last reference ends up here is destroyed
  // only after the kernel lock is dropped.
  std::vector<std::shared_ptr<MutexObject>> held;
  {
    std::lock_guard lock(KernelSync::Lock());
    for (auto& entry : owned) {
      auto mutex = entry.lock();
      if (mutex == nullptr || mutex->owner_ != threadId) continue;
      mutex->owner_ = 0;
      mutex->recursion_ = 0;
      if (mutex->file_) {
        mutex->file_->Unlock(false);
      } else {
        mutex->abandoned_ = true;
      }
      held.push_back(std::move(mutex));
    }
    owned.clear();
  }
  KernelSync::NotifyAll();
}

}  // namespace platform
