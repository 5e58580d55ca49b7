// ScrollWindowEx: the pixels a window shows move on the desktop surface;
// what they leave behind becomes the update area.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/RegionObject.h"
#include "window/DesktopSurface.h"
#include "window/Painting.h"
#include "window/WindowTree.h"

using platform::Painting;
using platform::Region;
using platform::WindowTree;

namespace {
struct Span {
  int y, left, right;
};

// Copies the pixels of `to` (screen coordinates) from dx, dy back; source
// pixels off the surface read as 0.
void MovePixels(const Region& to, int dx, int dy) {
  if (to.Empty()) return;
  auto surface = platform::DesktopSurface::Get();
  RECT source = to.Box();
  OffsetRect(&source, -dx, -dy);
  const RECT bounds = surface->Bounds();
  RECT inside{};
  if (!IntersectRect(&inside, &source, &bounds)) SetRectEmpty(&inside);
  const bool whole = EqualRect(&inside, &source) != FALSE;
  // Partly off the surface, the source goes through a copy with the rest 0.
  const int width = source.right - source.left;
  std::vector<uint32_t> copy;
  if (!whole) {
    copy.assign(static_cast<size_t>(width) * static_cast<size_t>(source.bottom - source.top), 0u);
    for (int y = inside.top; y < inside.bottom; ++y) {
      std::memcpy(&copy[static_cast<size_t>(y - source.top) * width + (inside.left - source.left)],
                  surface->Row(y) + inside.left, static_cast<size_t>(inside.right - inside.left) * sizeof(uint32_t));
    }
  }
  // In place, every source row is read before a span overwrites it: rows
  // run against the move, and the spans of one row against a sideways move.
  std::vector<Span> spans;
  for (const RECT& rect : to.Rects()) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      spans.push_back({y, static_cast<int>(rect.left), static_cast<int>(rect.right)});
    }
  }
  std::sort(spans.begin(), spans.end(), [dx, dy](const Span& a, const Span& b) {
    if (a.y != b.y) return dy > 0 ? a.y > b.y : a.y < b.y;
    return dx > 0 ? a.left > b.left : a.left < b.left;
  });
  for (const Span& span : spans) {
    const uint32_t* from =
        whole ? surface->Row(span.y - dy) + (span.left - dx)
              : &copy[static_cast<size_t>(span.y - dy - source.top) * width + (span.left - dx - source.left)];
    std::memmove(surface->Row(span.y) + span.left, from, static_cast<size_t>(span.right - span.left) * sizeof(uint32_t));
  }
  surface->NoteChanged(to.Box());
}
}  // namespace

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   LPRECT updateRect, UINT flags) {
  RECT client;
  if (!GetClientRect(window, &client)) return ERROR;
  RECT scrolled = client;
  if (scrollRect != nullptr) IntersectRect(&scrolled, &client, scrollRect);
  RECT clip = client;
  if (clipRect != nullptr) IntersectRect(&clip, &client, clipRect);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  bool clipChildren = (GetWindowLongA(window, GWL_STYLE) & WS_CLIPCHILDREN) != 0;

  // In client coordinates: what shows of the scrolled part, and where it goes.
  Region visible = Painting::Visible(window, true, clipChildren);
  visible.Offset(-origin.x, -origin.y);
  Region source = Region::Combine(visible, Region(scrolled), RGN_AND);
  Region moved = source;
  moved.Offset(dx, dy);
  Region target = Region::Combine(Region::Combine(moved, Region(clip), RGN_AND), visible, RGN_AND);
  Region onScreen = target;
  onScreen.Offset(origin.x, origin.y);
  // The caret's inverted pixels must not move along with the others.
  const bool caretHidden = HideCaret(window) != FALSE;
  MovePixels(onScreen, dx, dy);
  if (caretHidden) ShowCaret(window);
  Region uncovered = Region::Combine(Region::Combine(Region(scrolled), Region(clip), RGN_AND), target, RGN_DIFF);

  // What was already waiting to be painted moves with the pixels.
  Region pending = Region::Combine(Painting::UpdateOf(window), Region(scrolled), RGN_AND);
  if (!pending.Empty()) {
    Painting::Validate(window, &pending, 0);
    pending.Offset(dx, dy);
    Region kept = Region::Combine(pending, Region(clip), RGN_AND);
    Painting::Invalidate(window, &kept, RDW_INVALIDATE | RDW_NOCHILDREN);
  }
  if ((flags & SW_SCROLLCHILDREN) != 0) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT rect;
      GetWindowRect(child, &rect);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
      RECT both;
      if (scrollRect == nullptr || IntersectRect(&both, &rect, &scrolled)) {
        SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  if ((flags & SW_INVALIDATE) != 0) {
    Painting::Invalidate(window, &uncovered, RDW_INVALIDATE | RDW_NOCHILDREN | ((flags & SW_ERASE) != 0 ? RDW_ERASE : 0));
  }
  if (updateRect != nullptr) *updateRect = uncovered.Box();
  if (auto object = platform::FindGdiObject<platform::RegionObject>(updateRegion)) object->region = uncovered;
  return uncovered.Complexity();
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect == nullptr ? SW_SCROLLCHILDREN : 0);
  return ScrollWindowEx(window, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != ERROR;
}
