// The one wait loop behind WaitForSingleObject, WaitForMultipleObjects and
// the message-queue waits.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/WaitableObject.h"

namespace platform {

using WaitClock = std::chrono::steady_clock;

// Extra condition checked with the objects, under KernelSync::Lock(): true
// when ready. It may lower wakeBy when it becomes ready by time alone.
using WaitCondition = std::function<bool(WaitClock::time_point now, WaitClock::time_point* wakeBy)>;

class WaitEngine {
 public:
  // Answers WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_OBJECT_0 + count
  // when only the condition is ready, or WAIT_TIMEOUT. With waitAll every
  // object (and the condition, if given) must be ready at once.
  // kInterrupted when interrupt became ready first (the wait took nothing).
  static DWORD Wait(const std::vector<std::shared_ptr<WaitableObject>>& objects, bool waitAll, DWORD milliseconds,
                    const WaitCondition& condition = nullptr, const WaitCondition& interrupt = nullptr);
  static constexpr DWORD kInterrupted = 0xC0;
  // The waitable objects behind handles; false with the last error set when
  // one is not waitable or there are too many.
  static bool Resolve(DWORD count, const HANDLE* handles, std::vector<std::shared_ptr<WaitableObject>>* objects);
};

}  // namespace platform
