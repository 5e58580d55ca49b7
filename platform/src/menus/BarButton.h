// A minimize, restore or close button in the menu bar, pressed with the
// mouse: it is drawn pushed while the mouse stays on it, and counts only
// when the button is let go over it.
#pragma once

#include <cstddef>

#include "platform/window.h"

namespace platform {

class BarButton {
 public:
  // The press on the bar item at this position, followed until the left
  // button is let go; true when that happened over the item.
  static bool Track(HWND window, size_t index);
};

}  // namespace platform
