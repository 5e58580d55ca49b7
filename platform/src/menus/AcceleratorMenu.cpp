#include "menus/AcceleratorMenu.h"

#include <vector>

#include "menus/Menu.h"

namespace platform {

namespace {
struct Step {
  HMENU popup;
  WORD position;  // of the item that opens it, in its parent
};

// The popups from the bar down to the one holding the command, the last
// one holding it; false when the command is no item of the menu.
bool PathTo(HMENU menu, UINT command, std::vector<Step>* path, int depth) {
  constexpr int kMaxDepth = 64;
  auto found = Menu::Find(menu);
  if (found == nullptr || depth > kMaxDepth) return false;
  for (size_t i = 0; i < found->items.size(); ++i) {
    const MenuItem& item = found->items[i];
    if (!item.submenu) {
      if (item.id == command) return true;
      continue;
    }
    path->push_back(Step{item.submenu, static_cast<WORD>(i)});
    if (PathTo(item.submenu, command, path, depth + 1)) return true;
    path->pop_back();
  }
  return false;
}
}  // namespace

bool AcceleratorMenu::CommandAllowed(HWND window, UINT command) {
  HMENU bar = GetMenu(window);
  std::vector<Step> path;
  {
    std::lock_guard lock(Menu::Lock());
    if (!bar || !PathTo(bar, command, &path, 0)) return true;
  }
  if (IsWindowEnabled(window) && !GetCapture()) {
    SendMessageA(window, WM_INITMENU, static_cast<WPARAM>(bar.raw()), 0);
    for (const Step& step : path) {
      SendMessageA(window, WM_INITMENUPOPUP, static_cast<WPARAM>(step.popup.raw()), MAKELPARAM(step.position, FALSE));
    }
  }
  if (IsIconic(window)) return false;
  UINT state = GetMenuState(bar, command, MF_BYCOMMAND);
  return state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace platform
