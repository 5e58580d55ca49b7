// SetMenu/GetMenu/DrawMenuBar: the menu bar of a top-level window, which the
// frame makes room for above the client area.
#include "menus/Menu.h"
#include "platform/errors.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "window/WindowTree.h"

using platform::WindowTree;

namespace {
constexpr UINT kFrameOnly = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

// A child's menu field holds its id, so only top-level windows have a bar.
std::shared_ptr<platform::Window> TopLevel(HWND window) {
  auto found = WindowTree::FindOrFail(window);
  return found != nullptr && (found->style & WS_CHILD) == 0 ? found : nullptr;
}
}  // namespace

HMENU GetMenu(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = TopLevel(window);
  return found != nullptr ? found->menu : HMENU();
}

BOOL SetMenu(HWND window, HMENU menu) {
  if (menu && platform::Menu::Find(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = TopLevel(window);
    if (found == nullptr) return FALSE;
    found->menu = menu;
  }
  // The old menu stays the caller's; the frame is measured again.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameOnly);
  return TRUE;
}

BOOL DrawMenuBar(HWND window) {
  if (TopLevel(window) == nullptr) return FALSE;
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameOnly);
  return TRUE;
}
