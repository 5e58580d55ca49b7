/*
 * Runs a nested message loop around the mouse capture, reporting moves and the release through one
 * callback and leaving messages other than the mouse's to another.
 */
#include "window/MouseDrag.h"

#include "messages/MessageKinds.h"

namespace platform {

bool MouseDrag::Dispatch(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

bool MouseDrag::Follow(HWND window, const std::function<void(POINT)>& moved,
                       const std::function<bool(const MSG&)>& other, std::optional<int> filterCode) {
  SetCapture(window);
  MSG msg;
  bool quit = false;
  bool released = false;
  // Checked again each round, since a callback or a dispatched message may move the capture or
  // destroy the window.
  while (GetCapture() == window && IsWindow(window)) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A release over no window reaches no queue; the button state tells.
      if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) {
        POINT at;
        GetCursorPos(&at);
        // The release message never came, so the final position is reported from the cursor, just
        // as a real release would report it.
        moved(at);
        released = true;
        break;
      }
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      quit = true;
      break;
    }
    if (filterCode && CallMsgFilterA(&msg, *filterCode)) continue;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      moved(msg.pt);
    } else if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
      moved(msg.pt);
      released = true;
      break;
    } else if (!IsMouseMessage(msg.message) && !other(msg)) {
      break;
    }
  }
  // If another window has taken the capture meanwhile, it keeps it.
  if (GetCapture() == window) ReleaseCapture();
  // A quit request seen inside the loop belongs to the loop outside it.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return released;
}

}  // namespace platform
