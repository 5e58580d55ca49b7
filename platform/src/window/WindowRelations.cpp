// The tree seen from one window: parents, owners, siblings in Z order,
// descendants, and finding windows by class and text.
#include <strings.h>

#include <algorithm>

#include "window/WindowTree.h"
#include "handover/HandOver.h"

using platform::Window;
using platform::WindowTree;

namespace {
// Returns a copy, so callers can walk the list without holding the lock while callbacks change the
// tree. A null parent means the desktop, whose children are the top-level windows.
std::vector<HWND> Children(HWND parent) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(parent ? parent : WindowTree::Desktop());
  return found != nullptr ? found->children : std::vector<HWND>{};
}

void CollectDescendants(HWND parent, std::vector<HWND>* out) {
  for (HWND child : Children(parent)) {
    // A window comes before its own descendants, and siblings keep their Z order. If A holds B and
    // C, and B holds D, the order under A is B, D, C.
    out->push_back(child);
    CollectDescendants(child, out);
  }
}

bool Matches(const Window& window, LPCSTR className, LPCSTR windowName) {
  if (className != nullptr) {
    const auto& windowClass = *window.windowClass;
    // A class may be given as an atom in place of a string pointer, and then the numbers are
    // compared. Names are compared without regard to case.
    if (IS_INTRESOURCE(className) ? windowClass.atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                                  : strcasecmp(windowClass.name.c_str(), className) != 0) {
      return false;
    }
  }
  // A null class name or window name matches anything, so two nulls accept every window.
  return windowName == nullptr || strcasecmp(window.text.c_str(), windowName) == 0;
}
}  // namespace

HWND GetWindow(HWND window, UINT relation) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return nullptr;
  // The child and owner relations are answered before the parent is looked up, so they also work
  // for a window that has none.
  if (relation == GW_CHILD) return found->children.empty() ? nullptr : found->children.front();
  if (relation == GW_OWNER) return found->owner;
  auto parent = WindowTree::Find(found->parent);
  if (parent == nullptr) return nullptr;
  const std::vector<HWND>& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      // Next means further down in Z order and previous further up; either end of the list gives
      // null.
      return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
      return at != siblings.begin() ? *(at - 1) : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND window) {
  auto children = Children(window);
  return children.empty() ? nullptr : children.front();
}

HWND GetParent(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  if (found == nullptr) return nullptr;
  // WS_CHILD decides first and gives the parent. A popup gives its owner, and an overlapped window
  // gives null even when it has an owner.
  if ((found->style & WS_CHILD) != 0) return found->parent;
  return (found->style & WS_POPUP) != 0 ? found->owner : nullptr;
}

HWND GetAncestor(HWND window, UINT flags) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::FindOrFail(window);
  HWND desktop = WindowTree::Desktop();
  if (found == nullptr || window == desktop) return nullptr;
  if (flags == GA_PARENT) return found->parent;
  while (found->parent && found->parent != desktop) found = WindowTree::Find(found->parent);
  if (flags == GA_ROOTOWNER) {
    // Starts from the top-level window found above and follows owners from there. An owner no
    // longer in the tree ends the walk at the last window found.
    while (found->owner) {
      auto owner = WindowTree::Find(found->owner);
      if (owner == nullptr) break;
      found = owner;
    }
  }
  return found->handle;
}

HWND SetParent(HWND child, HWND newParent) {
  HWND desktop = WindowTree::Desktop();
  if (!newParent) newParent = desktop;
  HWND oldParent;
  bool visible;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto window = WindowTree::FindOrFail(child);
    auto parent = WindowTree::FindOrFail(newParent);
    if (window == nullptr || parent == nullptr) return nullptr;
    // A window cannot become a child of itself or of its own descendant.
    for (auto at = parent; at != nullptr; at = WindowTree::Find(at->parent)) {
      if (at->handle == child) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    }
    oldParent = window->parent;
    visible = (window->style & WS_VISIBLE) != 0;
  }
  // Hidden while still under the old parent, so that the area it leaves there is repainted. The
  // lock is released for this, as ShowWindow sends messages, and the window is looked up again
  // afterwards.
  if (visible) ShowWindow(child, SW_HIDE);
  {
    std::lock_guard lock(WindowTree::Lock());
    auto window = WindowTree::Find(child);
    if (window == nullptr) return nullptr;
    WindowTree::Unlink(*window);
    WindowTree::Link(*window, newParent, HWND_TOP);
  }
  // Shown again without activation, and only if its own WS_VISIBLE bit was set at the start.
  if (visible) ShowWindow(child, SW_SHOWNA);
  return oldParent;
}

BOOL IsChild(HWND parent, HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  // Stops at the first window without WS_CHILD, so an owned popup is not a child of its owner. A
  // window is not its own child either, as the comparison starts with its parent.
  while (found != nullptr && (found->style & WS_CHILD) != 0) {
    if (found->parent == parent) return TRUE;
    found = WindowTree::Find(found->parent);
  }
  return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  std::vector<HWND> all;
  // The whole list is gathered before the first callback. Windows created during the walk are not
  // visited, and those destroyed meanwhile are dropped by the IsWindow test.
  CollectDescendants(parent, &all);
  for (HWND window : all) {
    if (IsWindow(window) && !proc(window, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  for (HWND window : Children(nullptr)) {
    // A callback that returns FALSE ends the walk, and the caller gets FALSE too.
    if (IsWindow(window) && !proc(window, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  for (HWND window : Children(nullptr)) {
    // The thread query also covers windows destroyed since the copy was made, as it gives 0 for an
    // invalid handle.
    if (GetWindowThreadProcessId(window, nullptr) == threadId && !proc(window, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  std::vector<HWND> candidates = Children(parent);
  auto start = candidates.begin();
  if (childAfter) {
    // The search begins behind childAfter, so passing the last result back in steps through the
    // matches. A handle that is not a direct child of the parent gives null.
    start = std::find(candidates.begin(), candidates.end(), childAfter);
    if (start == candidates.end()) return nullptr;
    ++start;
  }
  std::lock_guard lock(WindowTree::Lock());
  for (auto it = start; it != candidates.end(); ++it) {
    auto window = WindowTree::Find(*it);
    // Handles come from a copy, so each is looked up again, and a window already being destroyed
    // is not offered.
    if (window != nullptr && !window->destroying && Matches(*window, className, windowName)) return *it;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  // A local match wins; remote windows are asked only when there is none.
  if (HWND local = FindWindowExA(nullptr, nullptr, className, windowName)) return local;
  return platform::FindRemoteWindow(className, windowName);
}
