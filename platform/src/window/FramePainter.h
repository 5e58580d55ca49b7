// The classic non-client look: raised frames, thick sizing borders, the
// caption bar with its text in the active or inactive colours, client edges
// and the scroll bar areas.
#pragma once

#include "platform/window.h"

namespace platform {

class FramePainter {
 public:
  static void Paint(HWND window, bool active);
};

}  // namespace platform
