// Window and client rectangles, conversions between window coordinates, and
// which window lies under a point.
#include <algorithm>
#include <vector>

#include "platform/kernel.h"
#include "window/WindowFrame.h"
#include "window/WindowHit.h"
#include "window/WindowTree.h"

using platform::Window;
using platform::WindowTree;

namespace {
// The screen position of a window's client origin; false for no window.
bool ClientOriginOf(HWND window, POINT* origin) {
  // Null stands for the screen, with its origin at 0,0, so MapWindowPoints can take it on either
  // side.
  if (!window) {
    *origin = POINT{0, 0};
    return true;
  }
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return false;
  *origin = WindowTree::ClientOrigin(*found);
  return true;
}

bool Contains(const RECT& rect, POINT point) { return PtInRect(&rect, point) != FALSE; }

// The deepest visible, enabled window under a point given in the parent's
// client coordinates, passing over the windows that let hits through.
HWND DeepestAt(const Window& parent, POINT point, const std::vector<HWND>& passed) {
  // The front of the list is the top of the Z order, so the first child that qualifies settles the
  // search. Once it has gone down into a child, siblings behind that child are not tried.
  for (HWND handle : parent.children) {
    auto child = WindowTree::Find(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0 || !Contains(child->rect, point)) continue;
    if (std::find(passed.begin(), passed.end(), handle) != passed.end()) continue;
    // A disabled child gives its hits to the parent. A disabled window without WS_CHILD goes on to
    // the tests below like an enabled one.
    if ((child->style & (WS_CHILD | WS_DISABLED)) == (WS_CHILD | WS_DISABLED)) return parent.handle;
    if (!Contains(child->client, point) || (child->style & WS_MINIMIZE) != 0) return handle;
    // Both rectangles of a child are in the parent's client coordinates. With a client area
    // starting at 10,30, the point 50,50 becomes 40,20 for the next level.
    POINT inner{point.x - child->client.left, point.y - child->client.top};
    return DeepestAt(*child, inner, passed);
  }
  return parent.handle;
}
}  // namespace

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return FALSE;
  *rect = RECT{0, 0, found->client.right - found->client.left, found->client.bottom - found->client.top};
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return FALSE;
  // The stored rectangle is relative to the parent, so it gives only the size here; the screen
  // position comes from the tree.
  POINT origin = WindowTree::WindowOrigin(*found);
  *rect = RECT{origin.x, origin.y, origin.x + found->rect.right - found->rect.left,
               origin.y + found->rect.bottom - found->rect.top};
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  POINT origin;
  if (point == nullptr || !window || !ClientOriginOf(window, &origin)) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  POINT origin;
  if (point == nullptr || !window || !ClientOriginOf(window, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin;
  POINT toOrigin;
  if (!ClientOriginOf(from, &fromOrigin) || !ClientOriginOf(to, &toOrigin)) return 0;
  // With client origins at 100,50 and 30,20 the shift is 70,30, and a point 5,5 becomes 75,35.
  int dx = fromOrigin.x - toOrigin.x;
  int dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Two windows with the same origin also give 0, the value returned on failure, so the last error
  // is cleared on success.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  // Undoes ClientOf for a style without scroll bars, as both take the same insets.
  RECT insets = platform::WindowFrame::Insets(style, exStyle, menu != FALSE);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace platform {

HWND WindowUnderPoint(POINT point, DWORD askingThread) {
  // A window of the asking thread that answers HTTRANSPARENT (a group box)
  // lets the hit through to what lies beneath it.
  constexpr size_t kMostPassed = 64;
  // Each turn searches again from the desktop, leaving out the windows that have answered
  // HTTRANSPARENT. Their children are left out with them, since the search does not enter a passed
  // window.
  std::vector<HWND> passed;
  while (true) {
    HWND found;
    bool ours;
    {
      // The lock covers the search alone. WM_NCHITTEST goes out after it is released, because a
      // window procedure may run at length or change the tree.
      std::lock_guard lock(WindowTree::Lock());
      auto desktop = WindowTree::Find(WindowTree::Desktop());
      found = DeepestAt(*desktop, point, passed);
      if (found == desktop->handle) return nullptr;
      auto window = WindowTree::Find(found);
      // Set on the first turn and kept for later ones, so if a lower window belongs to another
      // thread, it is returned without being asked.
      if (window != nullptr && askingThread == 0) askingThread = window->threadId;
      ours = window != nullptr && window->threadId == askingThread;
    }
    // The limit ends the loop: once 64 windows have been passed, the next one found is returned
    // unasked.
    if (!ours || passed.size() == kMostPassed ||
        SendMessageA(found, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))) !=
            HTTRANSPARENT)
      return found;
    passed.push_back(found);
  }
}

}  // namespace platform

HWND WindowFromPoint(POINT point) { return platform::WindowUnderPoint(point, GetCurrentThreadId()); }

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(parent);
  if (found == nullptr) return nullptr;
  RECT client{0, 0, found->client.right - found->client.left, found->client.bottom - found->client.top};
  if (!Contains(client, point)) return nullptr;
  // Looks at direct children only and does not go deeper. Hidden and disabled children count
  // unless the flags leave them out, unlike in DeepestAt.
  for (HWND handle : found->children) {
    auto child = WindowTree::Find(handle);
    if (child == nullptr || !Contains(child->rect, point)) continue;
    if ((flags & CWP_SKIPINVISIBLE) != 0 && (child->style & WS_VISIBLE) == 0) continue;
    if ((flags & CWP_SKIPDISABLED) != 0 && (child->style & WS_DISABLED) != 0) continue;
    if ((flags & CWP_SKIPTRANSPARENT) != 0 && (child->exStyle & WS_EX_TRANSPARENT) != 0) continue;
    return handle;
  }
  // Inside the client area but over no child the answer is the parent itself; null is kept for a
  // point outside.
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }
