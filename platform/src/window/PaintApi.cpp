// The painting calls of window procedures: BeginPaint/EndPaint, window DCs,
// invalidation and validation, forced updates.
#include "gdi/DeviceContext.h"
#include "gdi/RegionObject.h"
#include "window/Painting.h"
#include "window/WindowTree.h"

using platform::Painting;
using platform::Region;
using platform::WindowTree;

namespace {
bool ClipsChildren(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_CLIPCHILDREN) != 0; }

// Copies the region out of its object; a handle that is no region leaves the output untouched.
bool RegionOf(HRGN handle, Region* region) {
  auto object = platform::FindGdiObject<platform::RegionObject>(handle);
  if (object == nullptr) return false;
  *region = object->region;
  return true;
}

// The client area's screen offset, to move client coordinates to the screen.
POINT ClientOffset(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return origin;
}
}  // namespace

// Takes over the window's pending update and prepares a DC clipped to it. It pairs with EndPaint,
// which releases the DC and shows the caret hidden here.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (paint == nullptr || !IsWindow(window)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Region update;
  bool erase;
  bool frame;
  {
    std::lock_guard lock(WindowTree::Lock());
    auto found = WindowTree::Find(window);
    update = found->update;
    erase = found->erase;
    frame = found->frame;
    // The state is cleared before any message goes out, so whatever is invalidated during the
    // painting makes a new update and is not lost.
    found->update = Region();
    found->erase = false;
    found->frame = false;
    found->internalPaint = false;
  }
  HideCaret(window);
  // A wParam of 1 asks for the whole frame instead of a region of it.
  if (frame) SendMessageA(window, WM_NCPAINT, 1, 0);
  // The update is in client coordinates but the DC is clipped in screen coordinates. With the
  // client area at (100, 50), an update of {10, 10, 20, 20} clips to {110, 60, 120, 70}, while
  // rcPaint keeps the client values.
  Region onScreen = update;
  POINT offset = ClientOffset(window);
  onScreen.Offset(offset.x, offset.y);
  HDC dc = Painting::MakeDC(window, true, ClipsChildren(window), &onScreen);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update.Box();
  // A result of 0 means the window did not erase its background, and fErase leaves that to the
  // painter. Without a pending erase the message is not sent.
  paint->fErase = erase && SendMessageA(window, WM_ERASEBKGND, static_cast<WPARAM>(dc.raw()), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  platform::DeviceContext::Release(paint->hdc);
  ShowCaret(window);
  return TRUE;
}

// A null window means the whole desktop, so its style is not asked for.
HDC GetDC(HWND window) { return Painting::MakeDC(window, true, window && ClipsChildren(window), nullptr); }

HDC GetWindowDC(HWND window) { return Painting::MakeDC(window, false, false, nullptr); }

HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  bool client = (flags & DCX_WINDOW) == 0;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) != 0 || (window && ClipsChildren(window));
  // The region counts only together with one of the two flags.
  if ((flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) == 0 || !clip) {
    return Painting::MakeDC(window, client, clipChildren, nullptr);
  }
  Region region;
  if (!RegionOf(clip, &region)) return nullptr;
  if ((flags & DCX_EXCLUDERGN) != 0) {
    // MakeDC can only intersect, so an exclusion is turned into the visible part minus the region.
    // Both are in screen coordinates.
    region = Region::Combine(Painting::Visible(window ? window : GetDesktopWindow(), client, clipChildren), region,
                             RGN_DIFF);
  }
  return Painting::MakeDC(window, client, clipChildren, &region);
}

int ReleaseDC(HWND, HDC dc) { return platform::DeviceContext::Release(dc) ? 1 : 0; }

// Invalidation, validation and immediate painting can be combined in one call. They run in that
// order, so the painting sees the update area the first two leave behind. A region takes
// precedence over a rectangle.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (!window) window = GetDesktopWindow();
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Region area;
  // Tells an empty area from none given: an empty region touches nothing, while neither region nor
  // rectangle means the whole client area.
  bool some = false;
  if (region) {
    if (!RegionOf(region, &area)) return FALSE;
    some = true;
  } else if (rect != nullptr) {
    area = Region(*rect);
    some = true;
  }
  if ((flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) != 0) Painting::Invalidate(window, some ? &area : nullptr, flags);
  if ((flags & RDW_VALIDATE) != 0) Painting::Validate(window, some ? &area : nullptr, flags);
  if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0) Painting::PaintNow(window, (flags & RDW_NOCHILDREN) == 0);
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  return RedrawWindow(window, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND window, HRGN region) {
  return RedrawWindow(window, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND window) {
  // Unlike RedrawWindow, a null window is refused here and does not stand for the desktop.
  if (!IsWindow(window)) return FALSE;
  Painting::PaintNow(window, true);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  if (!IsWindow(window)) return FALSE;
  // Only looks at the update area; it stays pending until it is validated or painted.
  Region update = Painting::UpdateOf(window);
  if (rect != nullptr) *rect = update.Box();
  return update.Empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND window, HRGN region, BOOL) {
  auto object = platform::FindGdiObject<platform::RegionObject>(region);
  if (object == nullptr || !IsWindow(window)) return ERROR;
  // Replaces the contents of the caller's region object, so the handle stays the same.
  object->region = Painting::UpdateOf(window);
  return object->region.Complexity();
}
