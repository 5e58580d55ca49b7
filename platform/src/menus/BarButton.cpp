#include "menus/BarButton.h"

#include "menus/MenuBar.h"
#include "platform/messages.h"

namespace platform {

namespace {
void SetPushed(HWND window, size_t index, bool pushed) {
  {
    std::lock_guard lock(Menu::Lock());
    auto menu = Menu::Find(GetMenu(window));
    if (menu == nullptr || index >= menu->items.size()) return;
    UINT& state = menu->items[index].state;
    state = pushed ? state | MFS_HILITE : state & ~MFS_HILITE;
  }
  MenuBar::Redraw(window);
}
}  // namespace

bool BarButton::Track(HWND window, size_t index) {
  bool over = true;
  SetPushed(window, index, true);
  SetCapture(window);
  MSG msg;
  bool quit = false;
  while (GetCapture() == window && IsWindow(window)) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A release over no window reaches no queue; the button state tells.
      if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) {
        POINT at;
        GetCursorPos(&at);
        over = MenuBar::ItemAt(window, at) == index;
        break;
      }
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      quit = true;
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      bool now = MenuBar::ItemAt(window, msg.pt) == index;
      if (now != over) SetPushed(window, index, now);
      over = now;
    } else if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
      over = MenuBar::ItemAt(window, msg.pt) == index;
      break;
    } else if ((msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) &&
               (msg.message < WM_NCMOUSEMOVE || msg.message > WM_NCMBUTTONDBLCLK)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (GetCapture() == window) ReleaseCapture();
  // A quit request seen inside the loop belongs to the loop outside it.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  if (!IsWindow(window)) return false;
  SetPushed(window, index, false);
  return over;
}

}  // namespace platform
