/*
 * Follows a mouse press on a menu bar item, highlighting it while the pointer is over it, and
 * reports whether the release came there.
 */
#include "menus/BarButton.h"

#include <cstdint>

#include "menus/MenuBar.h"
#include "platform/messages.h"
#include "window/MouseDrag.h"

namespace platform {

bool BarButton::Track(HWND window, size_t index) {
  bool over = true;
  MenuBar::Highlight(window, index);
  MouseDrag::Follow(
      window,
      [&](POINT at) {
        bool now = MenuBar::ItemAt(window, at) == index;
        if (now != over) MenuBar::Highlight(window, now ? index : SIZE_MAX);
        over = now;
      },
      MouseDrag::Dispatch);
  // Messages handled during the drag may have destroyed the window.
  if (!IsWindow(window)) return false;
  MenuBar::Highlight(window, SIZE_MAX);
  return over;
}

}  // namespace platform
