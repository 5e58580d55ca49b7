#include "menus/BarButton.h"

#include "menus/MenuBar.h"
#include "platform/messages.h"
#include "window/MouseDrag.h"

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
  MouseDrag::Follow(
      window,
      [&](POINT at) {
        bool now = MenuBar::ItemAt(window, at) == index;
        if (now != over) SetPushed(window, index, now);
        over = now;
      },
      MouseDrag::Dispatch);
  if (!IsWindow(window)) return false;
  SetPushed(window, index, false);
  return over;
}

}  // namespace platform
