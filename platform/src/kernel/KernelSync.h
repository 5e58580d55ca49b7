// One lock and one condition for every waitable object and message queue of
// the process: a wait over several objects (or objects and a queue) then
// checks them all under a single lock, and any change wakes every waiter,
// which rechecks what it waits for.
#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

class KernelSync {
 public:
  static std::mutex& Lock();
  static std::condition_variable& Changed();
  // Call after changing waitable state, with or without the lock held.
  static void NotifyAll();
};

}  // namespace platform
