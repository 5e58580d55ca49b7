// The modal loop of a press that is followed until the left button comes
// up: moving a window, dragging a scroll bar's thumb, holding a button in
// the menu bar.
#pragma once

#include <functional>
#include <optional>

#include "platform/window.h"

namespace platform {

class MouseDrag {
 public:
  // Takes the capture for window and serves the thread's queue until the
  // left button is let go, the capture or the window goes, a WM_QUIT comes
  // (posted again for the loop outside) or `other` answers false. `moved`
  // gets the screen point of every mouse move and of the release; other
  // mouse messages are dropped; `other` sees the rest and answers whether
  // the drag goes on. With a filter code, each message passes the message
  // filter hooks first. True when the button was let go.
  static bool Follow(HWND window, const std::function<void(POINT)>& moved,
                     const std::function<bool(const MSG&)>& other, std::optional<int> filterCode = std::nullopt);

  // What `other` does by default: translates and dispatches the message.
  static bool Dispatch(const MSG& msg);
};

}  // namespace platform
