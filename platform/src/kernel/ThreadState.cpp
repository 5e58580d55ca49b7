/*
 * Gives each thread its own state, made on first use, and runs its exit work on request or at the
 * latest when the thread's locals are destroyed.
 */
#include "kernel/ThreadState.h"

#include <unistd.h>

#include "kernel/MutexObject.h"

namespace platform {

ThreadState& ThreadState::Current() {
  thread_local ThreadState state;
  return state;
}

ThreadState::ThreadState() : threadId_(static_cast<DWORD>(gettid())) {}

ThreadState::~ThreadState() { RunExitWork(); }

void ThreadState::AtExit(std::function<void()> work) { exitWork_.push_back(std::move(work)); }

void ThreadState::RunExitWork() {
  MutexObject::AbandonAll(threadId_, ownedMutexes);
  // Work that adds work while running gets it run too.
  while (!exitWork_.empty()) {
    // Swapped out first, because an item may call AtExit and grow exitWork_ during the loop.
    std::vector<std::function<void()>> work;
    work.swap(exitWork_);
    for (auto& item : work) item();
  }
}

}  // namespace platform
