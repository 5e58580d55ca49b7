/*
 * Keeps the thread queues in a mutex-guarded map that shares ownership of them. A thread's first
 * Current() call makes and registers its queue, and a thread-exit callback drops it, while Find
 * hands out a shared_ptr that keeps the queue alive past that point.
 */
#include "messages/QueueRegistry.h"

#include <mutex>
#include <unordered_map>

#include "kernel/ThreadState.h"

namespace platform {

namespace {
struct Queues {
  std::mutex lock;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> byThread;
};

Queues& All() {
  // Never deleted, so threads still ending during process exit find the map and its lock.
  static Queues* queues = new Queues;
  return *queues;
}
}  // namespace

ThreadQueue& QueueRegistry::Current() {
  thread_local ThreadQueue* current = nullptr;
  if (current != nullptr) return *current;
  ThreadState& state = ThreadState::Current();
  DWORD threadId = state.ThreadId();
  auto queue = std::make_shared<ThreadQueue>(threadId);
  {
    Queues& queues = All();
    std::lock_guard lock(queues.lock);
    queues.byThread[threadId] = queue;
  }
  current = queue.get();
  state.AtExit([threadId] {
    current = nullptr;
    Queues& queues = All();
    std::lock_guard lock(queues.lock);
    queues.byThread.erase(threadId);
  });
  return *current;
}

std::shared_ptr<ThreadQueue> QueueRegistry::Find(DWORD threadId) {
  Queues& queues = All();
  std::lock_guard lock(queues.lock);
  auto found = queues.byThread.find(threadId);
  return found == queues.byThread.end() ? nullptr : found->second;
}

}  // namespace platform
