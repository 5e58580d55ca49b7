/*
 * Two independent atomic counters, one for live objects and one for locks, so threads can change
 * and read them without a mutex.
 */
#include "plugins/server/base/ServerState.h"

#include <atomic>

namespace {

std::atomic<int32_t> liveObjects{0};
std::atomic<int32_t> locks{0};

}  // namespace

namespace ServerState {

void ObjectCreated() { ++liveObjects; }
void ObjectDestroyed() { --liveObjects; }
int32_t LiveObjects() { return liveObjects; }

void Lock(bool lock) {
  if (lock) {
    ++locks;
  } else {
    --locks;
  }
}
int32_t Locks() { return locks; }

}  // namespace ServerState
