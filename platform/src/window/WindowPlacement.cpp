// Where a window is and whether it shows: SetWindowPos and everything built
// on it, minimizing and maximizing, enabling.
#include <algorithm>

#include "window/Activation.h"
#include "handover/HandOver.h"
#include "window/Painting.h"
#include "window/WindowEvents.h"
#include "window/WindowFrame.h"
#include "window/WindowPlacement.h"
#include "window/WindowTree.h"

using platform::Window;
using platform::WindowTree;

namespace {
int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }
}  // namespace

RECT platform::MaximizedRect(HWND window) {
  HWND parent;
  DWORD style;
  DWORD exStyle;
  RECT area;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    auto parentWindow = WindowTree::Find(found->parent);
    parent = found->parent;
    style = found->style;
    exStyle = found->exStyle;
    area = RECT{0, 0, Width(parentWindow->client), Height(parentWindow->client)};
  }
  // The limits come from a message to the window, so the tree lock is already released and the
  // styles were copied out beforehand.
  if (parent == WindowTree::Desktop()) {
    MINMAXINFO limits = platform::WindowEvents::MinMaxInfo(window);
    return RECT{limits.ptMaxPosition.x, limits.ptMaxPosition.y, limits.ptMaxPosition.x + limits.ptMaxSize.x,
                limits.ptMaxPosition.y + limits.ptMaxSize.y};
  }
  RECT insets = platform::WindowFrame::Insets(style, exStyle, false);
  int border = platform::WindowFrame::BorderWidth(style, exStyle);
  // With a border of 4, a caption of 18 and a parent client area of 400 by 300 this gives
  // -4,-22,404,304. Taking the same insets off again leaves exactly 0,0,400,300 for the client
  // area.
  return RECT{-border, -(insets.top), area.right + border, area.bottom + border};
}

void platform::RefitMaximized(HWND window) {
  RECT area = MaximizedRect(window);
  // Goes straight to SetWindowPos and not through ShowWindow, so WS_MAXIMIZE and the rectangle to
  // restore stay as they are.
  SetWindowPos(window, nullptr, area.left, area.top, Width(area), Height(area), SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
RECT MinimizedRect(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  auto parent = WindowTree::Find(found->parent);
  int height = GetSystemMetrics(SM_CYMINIMIZED);
  int bottom = Height(parent->client);
  // The lower left corner of the parent's client area: with a client height of 600 and a minimized
  // height of 24, the window spans 576 to 600.
  return RECT{0, bottom - height, GetSystemMetrics(SM_CXMINIMIZED), bottom};
}
}  // namespace

// Works in stages with the tree lock released between them, since the messages run window
// procedures that may move, hide or destroy the window. Each stage therefore looks the window up
// again. The order is: complete the request, let WM_WINDOWPOSCHANGING edit it, store rectangle and
// Z order, recalculate the client area, report with WM_WINDOWPOSCHANGED, then repaint and
// activate.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS position{window, insertAfter, x, y, cx, cy, flags};
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr || !found->parent) return FALSE;
    // The current values replace the caller's, because the stages below use all four numbers
    // without looking at SWP_NOMOVE or SWP_NOSIZE again.
    if ((flags & SWP_NOMOVE) != 0) {
      position.x = found->rect.left;
      position.y = found->rect.top;
    }
    if ((flags & SWP_NOSIZE) != 0) {
      position.cx = Width(found->rect);
      position.cy = Height(found->rect);
    }
    // A window cannot be placed after itself: it is unlinked before it is linked again, so the
    // sibling named would be gone from the list.
    if (insertAfter == window) position.flags |= SWP_NOZORDER;
  }
  position.cx = std::max(position.cx, 0);
  position.cy = std::max(position.cy, 0);
  if ((position.flags & SWP_NOSENDCHANGING) == 0) {
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  }
  RECT oldWindow;
  RECT oldClient;
  bool resized;
  bool wasShown;
  HWND parent;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return FALSE;
    // Read after WM_WINDOWPOSCHANGING and not before, as the handler may itself have moved the
    // window.
    oldWindow = found->rect;
    oldClient = found->client;
    wasShown = WindowTree::IsShown(*found);
    parent = found->parent;
    found->rect = RECT{position.x, position.y, position.x + position.cx, position.y + position.cy};
    resized = Width(found->rect) != Width(oldWindow) || Height(found->rect) != Height(oldWindow);
    if ((position.flags & SWP_NOZORDER) == 0) {
      HWND after = position.hwndInsertAfter;
      bool topLevel = found->parent == WindowTree::Desktop();
      // The topmost bit changes for top-level windows only. For linking, both special values then
      // come down to HWND_TOP.
      if (topLevel && after == HWND_TOPMOST) found->exStyle |= WS_EX_TOPMOST;
      if (topLevel && after == HWND_NOTOPMOST) found->exStyle &= ~WS_EX_TOPMOST;
      if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) after = HWND_TOP;
      WindowTree::Unlink(*found);
      WindowTree::Link(*found, found->parent, after);
    }
    if ((position.flags & SWP_HIDEWINDOW) != 0) found->style &= ~WS_VISIBLE;
    // Without a new frame or size the client area moves with the window.
    OffsetRect(&found->client, position.x - oldWindow.left, position.y - oldWindow.top);
  }
  // A plain move keeps the shifted client area from above; only a new size or an explicit frame
  // change needs WM_NCCALCSIZE.
  if (resized || (position.flags & SWP_FRAMECHANGED) != 0) {
    platform::WindowEvents::CalcClient(window, &oldWindow, &oldClient, &position);
  }
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return FALSE;
    // Shown only now, so no thread sees it shown with its old client area.
    if ((position.flags & SWP_SHOWWINDOW) != 0) found->style |= WS_VISIBLE;
    // Moving a window by 10,0 at the same size sets the flag for an unchanged client size but not
    // the one for an unchanged position, so WM_MOVE is still due and WM_SIZE is not.
    if (Width(found->client) == Width(oldClient) && Height(found->client) == Height(oldClient)) {
      position.flags |= platform::kSwpNoClientSize;
    }
    if (found->client.left == oldClient.left && found->client.top == oldClient.top) position.flags |= platform::kSwpNoClientMove;
  }
  SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if ((position.flags & SWP_NOREDRAW) == 0) {
    RECT newWindow{position.x, position.y, position.x + position.cx, position.y + position.cy};
    // A call that does not set SWP_NOZORDER counts as a change even if the order came out the
    // same, as the window may now show parts that were covered.
    bool changed = !EqualRect(&newWindow, &oldWindow) || (position.flags & SWP_FRAMECHANGED) != 0 ||
                   (position.flags & SWP_NOZORDER) == 0;
    // Asked anew, because the WM_WINDOWPOSCHANGED handler may have hidden or destroyed the window.
    bool shown = IsWindowVisible(window) != FALSE;
    // The parent repaints the old rectangle when the window has left it or changed its size, but
    // not if it was not showing there to begin with.
    if (wasShown && (!shown || !EqualRect(&newWindow, &oldWindow))) platform::Painting::Exposed(parent, oldWindow);
    if (shown && (!wasShown || changed)) {
      platform::Painting::Invalidate(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }
  bool activates;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    // Activation is for visible, enabled top-level windows. The last test rules out a call with
    // SWP_NOZORDER and no SWP_SHOWWINDOW: a mere move does not activate, while showing the window
    // or changing its Z order does.
    activates = found != nullptr && found->parent == WindowTree::Desktop() &&
                (found->style & (WS_VISIBLE | WS_DISABLED | WS_CHILD)) == WS_VISIBLE &&
                (position.flags & SWP_NOACTIVATE) == 0 &&
                (position.flags & (SWP_SHOWWINDOW | SWP_NOZORDER)) != SWP_NOZORDER;
  }
  if (activates) platform::Activation::Activate(window, WA_ACTIVE);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a visible, enabled top-level window is also activated.
BOOL BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Each command is turned into a target rectangle, new state bits and flags, which one SetWindowPos
// call at the end carries out; hiding makes its own call and returns early. The result tells
// whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int command) {
  if (platform::IsRemoteWindow(window)) return platform::ShowRemote(window, command);
  DWORD style;
  RECT current;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr || !found->parent) return FALSE;
    style = found->style;
    current = found->rect;
  }
  bool wasVisible = (style & WS_VISIBLE) != 0;
  bool minimized = (style & WS_MINIMIZE) != 0;
  bool maximized = (style & WS_MAXIMIZE) != 0;
  UINT flags = SWP_NOZORDER;
  DWORD newState = style & (WS_MINIMIZE | WS_MAXIMIZE);
  RECT target = current;
  bool place = false;
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (!minimized) {
        newState = WS_MINIMIZE;
        target = MinimizedRect(window);
        place = true;
      }
      if (command != SW_SHOWMINIMIZED) flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMAXIMIZED:
      if (!maximized) {
        newState = WS_MAXIMIZE;
        target = platform::MaximizedRect(window);
        place = true;
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      // A window that is neither minimized nor maximized keeps its place and is merely shown.
      if (minimized || maximized) {
        newState = 0;
        std::lock_guard lock(WindowTree::Lock());
        target = WindowTree::Find(window)->restored;
        place = true;
      }
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOW:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // Sent only when the window goes from hidden to shown, and before its style or place changes.
  if (!wasVisible) SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
  if (place) {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return wasVisible;
    // Only a window leaving its normal state saves its rectangle. Going from maximized to
    // minimized keeps the one saved earlier, so SW_RESTORE brings back the normal size and not the
    // maximized one.
    if (!minimized && !maximized) found->restored = current;
    // The state bits must be in place before SetWindowPos, whose messages let the window read its
    // style.
    found->style = (found->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState;
  } else {
    flags |= SWP_NOMOVE | SWP_NOSIZE;
  }
  flags |= SWP_SHOWWINDOW;
  // The frame is recalculated even if the new rectangle happens to be the same size as the old
  // one.
  if (place) flags |= SWP_FRAMECHANGED;
  SetWindowPos(window, nullptr, target.left, target.top, Width(target), Height(target), flags);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr && WindowTree::IsShown(*found) ? TRUE : FALSE;
}

namespace {
// False for a window that does not exist, which is why IsWindowEnabled also asks IsWindow: without
// that, a destroyed window would count as enabled.
bool HasStyle(HWND window, DWORD bits) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr && (found->style & bits) != 0;
}
}  // namespace

BOOL IsIconic(HWND window) {
  if (platform::IsRemoteWindow(window)) return platform::IsRemoteIconic(window);
  return HasStyle(window, WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) { return HasStyle(window, WS_MAXIMIZE) ? TRUE : FALSE; }

BOOL IsWindowEnabled(HWND window) { return IsWindow(window) && !HasStyle(window, WS_DISABLED) ? TRUE : FALSE; }

BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return FALSE;
    wasDisabled = (found->style & WS_DISABLED) != 0;
    // Nothing to change, so no message goes out. As in the full run, the result is the former
    // disabled state: TRUE if the window was disabled.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  }
  // Sent while the window is still enabled, so it can end a capture or a menu before input is cut
  // off.
  if (!enable) SendMessageA(window, WM_CANCELMODE, 0, 0);
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::FindOrFail(window);
    if (found == nullptr) return FALSE;
    if (enable) {
      found->style &= ~WS_DISABLED;
    } else {
      found->style |= WS_DISABLED;
    }
  }
  // Follows the style change, so a handler that calls IsWindowEnabled gets the new state.
  SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}
