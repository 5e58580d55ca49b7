/*
 * Keeps track of what each window has to repaint and works out where it may draw. Invalidation
 * adds to a window's update region, passes the area down to children and wakes the owning thread,
 * whose queue then asks for the next window to paint; PaintNow sends WM_PAINT without that detour.
 * Update regions are in client coordinates, visible regions and DC clips in screen coordinates.
 * Window state is read and changed under the tree lock, and messages are sent only after the scope
 * that took it has ended.
 */
#include "window/Painting.h"

#include "gdi/DeviceContext.h"
#include "messages/QueueRegistry.h"
#include "platform/gdi.h"
#include "window/DesktopSurface.h"
#include "window/WindowTree.h"

namespace platform {

namespace {
RECT ScreenRect(const Window& window, bool client) {
  POINT origin = client ? WindowTree::ClientOrigin(window) : WindowTree::WindowOrigin(window);
  const RECT& rect = client ? window.client : window.rect;
  return RECT{origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top};
}

// The client area in its own coordinates: a client rectangle of {10, 20, 110, 70} gives {0, 0,
// 100, 50}.
RECT ClientArea(const Window& window) {
  return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

Region Subtract(const Region& from, const RECT& rect) { return Region::Combine(from, Region(rect), RGN_DIFF); }

// The desktop has no thread to paint it: its background is filled at once.
void PaintDesktop(const Region& region) {
  // Children are cut out, so the fill cannot overwrite the visible top-level windows.
  Region visible = Region::Combine(region, Painting::Visible(WindowTree::Desktop(), true, true), RGN_AND);
  if (visible.Empty()) return;
  HDC dc = DeviceContext::CreateForSurface(DesktopSurface::Get(), POINT{0, 0}, visible);
  RECT box = visible.Box();
  FillRect(dc, &box, GetSysColorBrush(COLOR_BACKGROUND));
  DeviceContext::Release(dc);
}

void WakePainter(DWORD threadId) {
  if (auto queue = QueueRegistry::Find(threadId)) queue->Wake(QS_PAINT);
}
}  // namespace

// Starts from the window's own rectangle, then climbs to the desktop, cutting it to each
// ancestor's client area and removing the siblings that cover it at each level. A hidden or
// unknown window gives an empty region.
Region Painting::Visible(HWND window, bool client, bool clipChildren) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  if (found == nullptr || !WindowTree::IsShown(*found)) return Region();
  Region visible(ScreenRect(*found, client));
  HWND desktop = WindowTree::Desktop();
  auto child = found;
  for (auto parent = WindowTree::Find(found->parent); parent != nullptr; parent = WindowTree::Find(parent->parent)) {
    visible = Region::Combine(visible, Region(ScreenRect(*parent, true)), RGN_AND);
    // Top-level windows are always clipped by the ones above them, with or without
    // WS_CLIPSIBLINGS.
    if ((child->style & WS_CLIPSIBLINGS) != 0 || parent->handle == desktop) {
      for (HWND sibling : parent->children) {
        // Children are listed from the top down, so the ones before this window cover it and the
        // ones after do not: of {A, B, C}, only A is cut from B.
        if (sibling == child->handle) break;
        auto above = WindowTree::Find(sibling);
        if (above != nullptr && (above->style & WS_VISIBLE) != 0) visible = Subtract(visible, ScreenRect(*above, false));
      }
    }
    child = parent;
  }
  if (clipChildren) {
    for (HWND handle : found->children) {
      auto inner = WindowTree::Find(handle);
      if (inner != nullptr && (inner->style & WS_VISIBLE) != 0) visible = Subtract(visible, ScreenRect(*inner, false));
    }
  }
  return visible;
}

void Painting::Invalidate(HWND window, const Region* region, UINT flags) {
  // Gathered under the lock and visited after it, when the window's own state is complete.
  std::vector<std::pair<HWND, Region>> children;
  DWORD threadId;
  bool isDesktop = window == WindowTree::Desktop();
  Region added;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    RECT area = ClientArea(*found);
    // Cut to the client area, so parts outside it never enter the update region; no region means
    // all of it.
    added = region != nullptr ? Region::Combine(*region, Region(area), RGN_AND) : Region(area);
    threadId = found->threadId;
    if (!isDesktop) {
      if ((flags & RDW_INVALIDATE) != 0) {
        found->update = Region::Combine(found->update, added, RGN_OR);
        if ((flags & RDW_ERASE) != 0) found->erase = true;
        if ((flags & RDW_FRAME) != 0) found->frame = true;
      }
      if ((flags & RDW_INTERNALPAINT) != 0) found->internalPaint = true;
    }
    // Unless told otherwise, the area reaches children only where the parent may draw over them,
    // that is without WS_CLIPCHILDREN. The desktop passes it on only with RDW_ALLCHILDREN.
    bool intoChildren = (flags & RDW_ALLCHILDREN) != 0 ||
                        ((flags & RDW_NOCHILDREN) == 0 && (found->style & WS_CLIPCHILDREN) == 0 && !isDesktop);
    if (intoChildren) {
      for (HWND handle : found->children) {
        auto child = WindowTree::Find(handle);
        if (child == nullptr || (child->style & WS_VISIBLE) == 0 || !added.Intersects(child->rect)) continue;
        Region inner = added;
        // Moves the area into the child's client coordinates: with the child's client area at (30,
        // 40), {30, 40, 80, 90} becomes {0, 0, 50, 50}.
        inner.Offset(-child->client.left, -child->client.top);
        children.emplace_back(handle, inner);
      }
    }
  }
  if (isDesktop) {
    if ((flags & RDW_INVALIDATE) != 0) PaintDesktop(added);
  } else if (!added.Empty() || (flags & RDW_INTERNALPAINT) != 0) {
    WakePainter(threadId);
  }
  // A child the area touches has its frame drawn again with its client area.
  for (auto& [child, inner] : children) Invalidate(child, &inner, flags | RDW_FRAME);
}

void Painting::Validate(HWND window, const Region* region, UINT flags) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return;
    found->update = region != nullptr ? Region::Combine(found->update, *region, RGN_DIFF) : Region();
    // With nothing left to paint there is no background to erase either. The frame and an internal
    // paint request stay pending unless their own flags drop them.
    if (found->update.Empty()) found->erase = false;
    if ((flags & RDW_NOINTERNALPAINT) != 0) found->internalPaint = false;
    if ((flags & RDW_NOFRAME) != 0) found->frame = false;
    if ((flags & RDW_ALLCHILDREN) != 0) children = found->children;
  }
  for (HWND child : children) Validate(child, nullptr, flags);
}

Region Painting::UpdateOf(HWND window) {
  std::lock_guard lock(WindowTree::Lock());
  auto found = WindowTree::Find(window);
  return found != nullptr ? found->update : Region();
}

// Paints the window first and then its children, each by a sent WM_PAINT, so the call returns only
// after the procedures have run. A hidden window ends the descent, as its children cannot be seen
// either.
void Painting::PaintNow(HWND window, bool children) {
  bool needs;
  std::vector<HWND> inner;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr || !WindowTree::IsShown(*found)) return;
    needs = !found->update.Empty() || found->internalPaint || found->frame;
    // A copy, because the window's WM_PAINT may add or destroy children; one that is gone by its
    // turn is not found and is skipped.
    if (children) inner = found->children;
  }
  if (needs) SendMessageA(window, WM_PAINT, 0, 0);
  for (HWND child : inner) PaintNow(child, true);
}

// Searches level by level from the desktop, so a parent is painted before its children. Hidden
// windows are dropped with all below them.
HWND Painting::NextToPaint(DWORD threadId, HWND filterWindow) {
  std::lock_guard lock(WindowTree::Lock());
  std::vector<HWND> pending{WindowTree::Desktop()};
  while (!pending.empty()) {
    HWND next = pending.front();
    pending.erase(pending.begin());
    auto window = WindowTree::Find(next);
    if (window == nullptr || (window->parent && (window->style & WS_VISIBLE) == 0)) continue;
    // Having no parent, the desktop is never returned. A window of another thread or outside the
    // filter is passed over, but its children are still searched.
    if (window->parent && window->threadId == threadId && (!filterWindow || filterWindow == next) &&
        (!window->update.Empty() || window->internalPaint || window->frame)) {
      return next;
    }
    pending.insert(pending.end(), window->children.begin(), window->children.end());
  }
  return nullptr;
}

HDC Painting::MakeDC(HWND window, bool client, bool clipChildren, const Region* extra) {
  if (!window) window = WindowTree::Desktop();
  Region visible = Visible(window, client, clipChildren);
  // The extra region must be in screen coordinates. An empty one gives a DC that draws nothing,
  // while null adds no limit.
  if (extra != nullptr) visible = Region::Combine(visible, *extra, RGN_AND);
  POINT origin;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    if (found == nullptr) return nullptr;
    origin = client ? WindowTree::ClientOrigin(*found) : WindowTree::WindowOrigin(*found);
  }
  return DeviceContext::CreateForSurface(DesktopSurface::Get(), origin, visible);
}

// The rectangle is in the parent's client coordinates. RDW_ALLCHILDREN carries it into the
// children even when the parent clips them or is the desktop.
void Painting::Exposed(HWND parent, const RECT& rect) {
  Region area(rect);
  Invalidate(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace platform
