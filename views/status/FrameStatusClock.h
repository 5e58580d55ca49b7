// The status texts' clock in the program: the system's millisecond time and
// the main frame's delayed message to its own window.
#pragma once

#include "views/status/StatusTextMan.h"

class FrameStatusClock : public StatusClock {
 public:
  uint32_t Now() override;
  bool PostDue(uint32_t delayMilliseconds) override;
};
