// The frame selection of an animation window's reel, which the transport
// plays in play mode 0. The reel above this layer implements it.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"

class FrameSelectionSource {
 public:
  // The frame itself when selected, else the next selected one above it,
  // else (wrap) the first selected one; 0x40002 when there is none.
  virtual Status NextSelectedFrame(uint32_t frame, bool wrap, uint32_t* found) = 0;

 protected:
  ~FrameSelectionSource() = default;
};
