// GetWindowPlacement and SetWindowPlacement.
#include <algorithm>

#include "platform/errors.h"
#include "platform/window.h"
#include "window/WindowTree.h"

using platform::WindowTree;

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Shifted so that it lies inside the area; a side longer than the area's
// starts at its left or top edge.
RECT KeepInside(const RECT& rect, const RECT& area) {
  const int width = Width(rect);
  const int height = Height(rect);
  // The size is kept and only the position moves: a rectangle from 900 to 1200 in an area from 0
  // to 1000 goes to 700 to 1000. The width test comes first because std::clamp needs a lower bound
  // no greater than the upper one.
  const int left = width >= Width(area) ? area.left : std::clamp<int>(rect.left, area.left, area.right - width);
  const int top = height >= Height(area) ? area.top : std::clamp<int>(rect.top, area.top, area.bottom - height);
  return RECT{left, top, left + width, top + height};
}

}  // namespace

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  // The caller must fill in length before the call, even though the rest of the structure is
  // output.
  if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return FALSE;
  const bool minimized = (found->style & WS_MINIMIZE) != 0;
  const bool maximized = (found->style & WS_MAXIMIZE) != 0;
  placement->flags = 0;
  placement->showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  // For a minimized or maximized window this is where it will return to, not where it is now.
  placement->rcNormalPosition = minimized || maximized ? found->restored : found->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT normal = placement->rcNormalPosition;
  bool topLevel;
  DWORD style;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return FALSE;
    topLevel = found->parent == WindowTree::Desktop();
    style = found->style;
  }
  // Child windows are left alone, since their rectangles are in the parent's client coordinates
  // and not in those of the work area.
  if (topLevel) {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    normal = KeepInside(normal, work);
  }
  // Taken from the style read before SW_RESTORE, which would show a hidden window.
  const bool visible = (style & WS_VISIBLE) != 0;
  // Back to normal first, so that the new rectangle is applied to the normal state. A ShowWindow
  // below that minimizes or maximizes then saves it as the one to restore.
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) ShowWindow(window, SW_RESTORE);
  SetWindowPos(window, HWND(), normal.left, normal.top, Width(normal), Height(normal),
               SWP_NOZORDER | SWP_NOACTIVATE);
  switch (placement->showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      // The three minimizing commands all end in the form that does not activate.
      ShowWindow(window, SW_SHOWMINNOACTIVE);
      break;
    case SW_SHOWMAXIMIZED:
      ShowWindow(window, SW_SHOWMAXIMIZED);
      break;
    case SW_HIDE:
      break;
    default:
      if (!visible) ShowWindow(window, SW_SHOWNOACTIVATE);
      break;
  }
  return TRUE;
}
