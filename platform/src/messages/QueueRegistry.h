// The queues of the process by thread id. A thread's queue is made on its
// first use and dropped when the thread ends.
#pragma once

#include <memory>

#include "messages/ThreadQueue.h"

namespace platform {

class QueueRegistry {
 public:
  static ThreadQueue& Current();
  // Null when the thread has no queue (yet, or any more).
  static std::shared_ptr<ThreadQueue> Find(DWORD threadId);
};

}  // namespace platform
