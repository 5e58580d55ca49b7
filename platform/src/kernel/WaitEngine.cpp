/*
 * Runs a wait as a loop under KernelSync::Lock(): ask the interrupt, then the condition, then try
 * the objects, and sleep on KernelSync::Changed() until a notification or wakeBy. TryAll and
 * TryAny answer WAIT_TIMEOUT when they end up holding nothing, which sends the loop round again.
 * The lock is released only while sleeping, so a change made under it cannot fall unnoticed
 * between test and sleep.
 */
#include "kernel/WaitEngine.h"

#include <algorithm>

#include "kernel/KernelSync.h"
#include "kernel/ThreadState.h"
#include "platform/kernel.h"

namespace platform {

namespace {
// How often objects changed by other processes are looked at again.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

DWORD TryAll(const std::vector<std::shared_ptr<WaitableObject>>& objects, DWORD threadId) {
  std::vector<WaitOutcome> taken;
  taken.reserve(objects.size());
  for (const auto& object : objects) {
    WaitOutcome outcome = object->TryAcquire(threadId);
    if (outcome == WaitOutcome::NotSignaled) {
      // Undone last to first, so an object listed twice steps back through its states in order.
      for (size_t i = taken.size(); i-- > 0;) objects[i]->Undo(threadId, taken[i]);
      return WAIT_TIMEOUT;
    }
    taken.push_back(outcome);
  }
  // The first abandoned object is named: Acquired, Abandoned, Abandoned gives WAIT_ABANDONED_0 +
  // 1.
  auto abandoned = std::find(taken.begin(), taken.end(), WaitOutcome::Abandoned);
  return abandoned == taken.end() ? WAIT_OBJECT_0 : WAIT_ABANDONED_0 + static_cast<DWORD>(abandoned - taken.begin());
}

DWORD TryAny(const std::vector<std::shared_ptr<WaitableObject>>& objects, DWORD threadId) {
  for (size_t i = 0; i < objects.size(); ++i) {
    WaitOutcome outcome = objects[i]->TryAcquire(threadId);
    if (outcome == WaitOutcome::Acquired) return WAIT_OBJECT_0 + static_cast<DWORD>(i);
    if (outcome == WaitOutcome::Abandoned) return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
  }
  return WAIT_TIMEOUT;
}
}  // namespace

DWORD WaitEngine::Wait(const std::vector<std::shared_ptr<WaitableObject>>& objects, bool waitAll, DWORD milliseconds,
                       const WaitCondition& condition, const WaitCondition& interrupt) {
  const DWORD threadId = ThreadState::Current().ThreadId();
  const DWORD conditionResult = WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
  const bool forever = milliseconds == INFINITE;
  // For an endless wait the deadline is a placeholder that the loop never reads.
  const WaitClock::time_point deadline = WaitClock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  const bool polls = std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o->NeedsPolling(); });

  std::unique_lock lock(KernelSync::Lock());
  for (;;) {
    WaitClock::time_point now = WaitClock::now();
    WaitClock::time_point wakeBy = forever ? WaitClock::time_point::max() : deadline;
    // Polled objects may change without a notification, so even an endless wait wakes after 5 ms.
    if (polls) wakeBy = std::min(wakeBy, now + kPollInterval);
    // Asked before any TryAcquire, so an interrupted wait has nothing to give back.
    if (interrupt && interrupt(now, &wakeBy)) return kInterrupted;
    bool conditionReady = condition && condition(now, &wakeBy);
    if (waitAll) {
      if (objects.empty() && conditionReady) return conditionResult;
      // Objects are tried only once the condition holds; otherwise they would be taken and then
      // have to be undone.
      if ((conditionReady || !condition) && !objects.empty()) {
        DWORD result = TryAll(objects, threadId);
        if (result != WAIT_TIMEOUT) return result;
      }
    } else {
      DWORD result = TryAny(objects, threadId);
      if (result != WAIT_TIMEOUT) return result;
      if (conditionReady) return conditionResult;
    }
    // Tested after the objects, so a timeout of 0 still gets one full try.
    if (!forever && now >= deadline) return WAIT_TIMEOUT;
    if (wakeBy == WaitClock::time_point::max()) {
      KernelSync::Changed().wait(lock);
    } else {
      KernelSync::Changed().wait_until(lock, wakeBy);
    }
  }
}

}  // namespace platform
