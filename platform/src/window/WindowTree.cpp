/*
 * Keeps the process's windows in one handle table and their nesting as handles: a window holds its
 * parent's handle, and the parent's children list runs from top to bottom. Insert gives a window
 * its handle, and Link then writes that handle into the parent's list, so Insert has to come
 * first. Walks up to the desktop or down from it resolve handles through Find, and an upward walk
 * ends at the first one that does not resolve. Remove touches only the table; Unlink takes the
 * handle out of the parent's list.
 */
#include "window/WindowTree.h"

#include <algorithm>

#include "window/DesktopSize.h"

namespace platform {

namespace {
constexpr uint32_t kFirstWindowHandle = 0x00010000;

HandleTable& Table() {
  // Allocated once and never deleted, so windows can still be looked up while other statics are
  // destroyed at exit.
  static HandleTable* table = new HandleTable(kFirstWindowHandle);
  return *table;
}

bool IsTopmost(const Window& window) { return (window.exStyle & WS_EX_TOPMOST) != 0; }

// Whether the window is owned by `owner`, directly or through its owner's owners.
bool OwnedBy(const Window& window, HWND owner) {
  // Bounds the walk even if owner links form a loop; an owner more than 64 links up is not found.
  constexpr int kMostLinks = 64;
  HWND link = window.owner;
  for (int step = 0; link && step < kMostLinks; ++step) {
    if (link == owner) return true;
    auto next = WindowTree::Find(link);
    link = next ? next->owner : HWND();
  }
  return false;
}

// An owned window lies above its owner, as a dialog above its frame: a
// window placed below its owner goes just above it, and the windows a
// raised window owns come up with it, keeping their order. Topmost windows
// keep to their own band.
void KeepOwnedAbove(std::vector<HWND>& siblings, const Window& placed) {
  // Looked up afresh at each use, because erase and insert invalidate iterators into the vector.
  // The placed window must already be in the list.
  const auto placedAt = [&] { return std::find(siblings.begin(), siblings.end(), placed.handle); };
  if (auto owner = WindowTree::Find(placed.owner); owner && IsTopmost(*owner) == IsTopmost(placed)) {
    auto ownerAt = std::find(siblings.begin(), siblings.end(), placed.owner);
    // Index 0 is the top, so a smaller position means the owner lies above: [owner, a, placed]
    // becomes [placed, owner, a].
    if (ownerAt != siblings.end() && ownerAt < placedAt()) {
      siblings.erase(placedAt());
      siblings.insert(std::find(siblings.begin(), siblings.end(), placed.owner), placed.handle);
    }
  }
  std::vector<HWND> owned;
  // Gathers only owned windows that lie below the placed one. From [placed, b, d1, d2], where
  // placed owns d1 and d2, the result is [d1, d2, placed, b].
  for (auto at = placedAt() + 1; at != siblings.end();) {
    auto sibling = WindowTree::Find(*at);
    if (sibling && IsTopmost(*sibling) == IsTopmost(placed) && OwnedBy(*sibling, placed.handle)) {
      owned.push_back(*at);
      at = siblings.erase(at);
    } else {
      ++at;
    }
  }
  siblings.insert(placedAt(), owned.begin(), owned.end());
}
}  // namespace

std::recursive_mutex& WindowTree::Lock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

HWND WindowTree::Desktop() {
  static HWND desktop = [] {
    auto window = std::make_shared<Window>();
    window->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
    SIZE size = DesktopSize::Configured();
    window->rect = RECT{0, 0, size.cx, size.cy};
    window->client = window->rect;
    return Insert(window);
  }();
  return desktop;
}

void WindowTree::ResizeDesktop(int width, int height) {
  std::lock_guard lock(Lock());
  auto desktop = Find(Desktop());
  desktop->rect = RECT{0, 0, width, height};
  desktop->client = desktop->rect;
}

std::shared_ptr<Window> WindowTree::Find(HWND window) { return Table().FindAs<Window>(window.raw()); }

std::shared_ptr<Window> WindowTree::FindOrFail(HWND window) {
  auto found = Find(window);
  if (found == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return found;
}

HWND WindowTree::Insert(std::shared_ptr<Window> window) {
  // Taken before the shared_ptr is moved away, so the new handle can still be written into the
  // window.
  Window* raw = window.get();
  raw->handle = HWND(Table().Insert(std::move(window)));
  return raw->handle;
}

void WindowTree::Remove(HWND window) { Table().Remove(window.raw()); }

void WindowTree::Link(Window& window, HWND parent, HWND insertAfter) {
  auto parentWindow = Find(parent);
  if (parentWindow == nullptr) return;
  window.parent = parent;
  std::vector<HWND>& siblings = parentWindow->children;
  bool topLevel = parent == Desktop();
  // Topmost windows stay together above the rest of the desktop's children.
  auto firstNonTopmost = siblings.begin();
  if (topLevel) {
    firstNonTopmost = std::find_if(siblings.begin(), siblings.end(), [](HWND sibling) {
      auto found = Find(sibling);
      return found == nullptr || !IsTopmost(*found);
    });
  }
  // A topmost window may land between the start and firstNonTopmost, another top-level one from
  // there to the end. For child windows firstNonTopmost stays at the start, so the whole list is
  // open to them. An insertAfter outside the range is not found and leaves the window at the
  // range's lower end.
  auto lower = topLevel && IsTopmost(window) ? siblings.begin() : firstNonTopmost;
  auto upperEnd = topLevel && IsTopmost(window) ? firstNonTopmost : siblings.end();
  auto position = upperEnd;
  if (insertAfter == HWND_TOP) {
    position = lower;
  } else if (insertAfter != HWND_BOTTOM) {
    auto after = std::find(lower, upperEnd, insertAfter);
    if (after != upperEnd) position = after + 1;
  }
  // Does not look for an earlier entry, so a window that is being moved has to be unlinked first.
  siblings.insert(position, window.handle);
  if (topLevel) KeepOwnedAbove(siblings, window);
}

void WindowTree::Unlink(Window& window) {
  auto parentWindow = Find(window.parent);
  // Only the list entry goes; window.parent keeps its value.
  if (parentWindow != nullptr) std::erase(parentWindow->children, window.handle);
}

// Client rectangles are relative to the parent's client area, so the offsets add up: a client area
// at (10, 30) in a parent whose own starts at (100, 100) begins at (110, 130).
POINT WindowTree::ClientOrigin(const Window& window) {
  POINT origin{window.client.left, window.client.top};
  for (auto parent = Find(window.parent); parent != nullptr; parent = Find(parent->parent)) {
    origin.x += parent->client.left;
    origin.y += parent->client.top;
  }
  return origin;
}

POINT WindowTree::WindowOrigin(const Window& window) {
  POINT origin{window.rect.left, window.rect.top};
  if (auto parent = Find(window.parent)) {
    POINT parentOrigin = ClientOrigin(*parent);
    origin.x += parentOrigin.x;
    origin.y += parentOrigin.y;
  }
  return origin;
}

std::vector<HWND> WindowTree::WindowsOfThread(DWORD threadId) {
  std::vector<HWND> found;
  std::vector<HWND> stack{Desktop()};
  std::vector<HWND> order;
  while (!stack.empty()) {
    HWND next = stack.back();
    stack.pop_back();
    order.push_back(next);
    if (auto window = Find(next)) stack.insert(stack.end(), window->children.begin(), window->children.end());
  }
  // The walk above lists a parent before its descendants, so reading it backwards gives children
  // first. The test for a parent leaves out the desktop itself.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto window = Find(*it);
    if (window != nullptr && window->threadId == threadId && window->parent) found.push_back(*it);
  }
  return found;
}

bool WindowTree::IsShown(const Window& window) {
  if ((window.style & WS_VISIBLE) == 0) return false;
  // A parent handle that does not resolve ends the walk, so a window without a parent is judged by
  // its own style alone.
  for (auto at = Find(window.parent); at != nullptr; at = Find(at->parent)) {
    if ((at->style & WS_VISIBLE) == 0) return false;
  }
  return true;
}

}  // namespace platform
