// What shows the desktop to a user: the thread that owns the display calls
// its back end whenever it finds its queue empty (messages/HostEvents.h).
#pragma once

#include "platform/types.h"

namespace platform {

class DisplayBackend {
 public:
  virtual ~DisplayBackend();

  // Hands the host's waiting events to the window manager and shows what
  // the desktop changed. Answers how long until it wants calling again.
  virtual DWORD Serve() = 0;
  // Shows the cursor SetCursor set last, if it shows one.
  virtual void FollowCursor() = 0;
};

}  // namespace platform
