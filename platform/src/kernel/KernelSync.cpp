#include "kernel/KernelSync.h"

namespace platform {

namespace {
// Leaked on purpose: threads still waiting at process exit must find them.
std::mutex& SyncMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}
std::condition_variable& SyncCondition() {
  static std::condition_variable* condition = new std::condition_variable;
  return *condition;
}
}  // namespace

std::mutex& KernelSync::Lock() { return SyncMutex(); }

std::condition_variable& KernelSync::Changed() { return SyncCondition(); }

void KernelSync::NotifyAll() { SyncCondition().notify_all(); }

}  // namespace platform
