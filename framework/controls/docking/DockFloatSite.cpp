/*
 * Hosts dock windows as top-level popups and draws their small caption itself, since the window
 * style has none. CaptionBand and ButtonInBand give the caption geometry in window coordinates,
 * and painting, hit testing and button tracking all build on them, so the three stay in step.
 * Moves and hides are followed by, or preceded by, UpdatePlacement, which writes the window's
 * rectangle on screen into its placement record. Showing goes the other way and takes the
 * rectangle from record 0.
 */
#include "framework/controls/docking/DockFloatSite.h"

#include "framework/controls/docking/KeepOnScreen.h"
#include "framework/controls/docking/PDockWin.h"
#include "framework/core/mdi/MDIFrame.h"
#include "platform/gdi.h"

namespace {

constexpr int kButtonInset = 2;
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW;

// Active here means that the main frame exists and is enabled, not that it has the focus.
bool FrameActive() {
  MDIFrame* frame = MDIFrame::GetMain();
  return frame && IsWindowEnabled(frame->GetHandle());
}

void ToWindowPoint(HWND window, int* x, int* y) {
  RECT rect{};
  GetWindowRect(window, &rect);
  *x -= rect.left;
  *y -= rect.top;
}

}  // namespace

void DockFloatSite::SetActive(BOOL active) {
  const BOOL enable = FrameActive() ? TRUE : FALSE;
  // A disabled frame has a modal dialog up: the floating windows leave the
  // topmost band while it lasts, so the dialog comes up above them.
  const HWND band = enable ? HWND_TOPMOST : HWND_NOTOPMOST;
  for (int32_t i = 0; i < HostedCount(); ++i) {
    const HWND window = HostedAt(i)->GetHandle();
    EnableWindow(window, enable);
    SetWindowPos(window, band, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // The argument only reaches the caption state; enabling and the topmost band follow the frame
    // alone.
    SendMessageA(window, WM_NCACTIVATE, static_cast<WPARAM>(active), 0);
  }
}

Status DockFloatSite::Show(PDockWin* window, BOOL show) {
  const HWND handle = window->GetHandle();
  if (show) {
    const DockPlacement* record = window->GetPlacement(0);
    const RECT rect = record ? record->winRect : RECT{};
    SetWindowPos(handle, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    KeepWindowOnScreen(handle);
  } else {
    // Record 0 takes the position before the window is hidden, and Show reads it back from there.
    UpdatePlacement(window, 0);
    SetWindowPos(handle, HWND(), 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

void DockFloatSite::UpdatePlacement(PDockWin* window, int32_t index) {
  DockPlacement placement = DockPlacement::Make(PlacementKind::Float);
  FillFromWindow(window, placement);
  // FillFromWindow converts winRect to the coordinates of what GetParent answers, which for a
  // popup is its owner. This site's records are in screen coordinates, so the rectangle is read
  // again.
  GetWindowRect(window->GetHandle(), &placement.winRect);
  window->SetPlacement(index, placement);
}

void DockFloatSite::FrameRectFor(PDockWin* window, RECT* rect) const {
  window->GetFloatRect(rect, kSiteFloating);
  // NonClientOf gives outward offsets, negative at the left and top. They hold no caption, so its
  // height is taken off the top separately. With a frame of 4 and a caption of 16, a float
  // rectangle of 100,100,300,200 becomes 96,80,304,204.
  const RECT frame = NonClientOf(kFloatHostedStyle, kFloatHostedExStyle);
  rect->left += frame.left;
  rect->top += frame.top - GetSystemMetrics(SM_CYSMCAPTION);
  rect->right += frame.right;
  rect->bottom += frame.bottom;
}

void DockFloatSite::GetHostedStyles(const PDockWin*, DWORD* style, DWORD* exStyle) const {
  *style = kFloatHostedStyle;
  *exStyle = kFloatHostedExStyle;
}

void DockFloatSite::Attach(PDockWin* window) {
  // Added before the notice, so the new window is told of its own arrival too. Detach removes
  // first, so there only the windows that remain are told.
  AddHosted(window);
  SetParent(window->GetHandle(), HWND());
  NotifySiteChanged(window, TRUE);
}

Status DockFloatSite::Detach(PDockWin* window, const POINT*, const DockAnchor*) {
  if (!RemoveHosted(window)) return kStatusFailed;
  NotifySiteChanged(window, FALSE);
  return 0;
}

Status DockFloatSite::PlaceAt(PDockWin* window, int left, int top, int, int) {
  RECT frame{};
  // Only the size of this rectangle is used; the position comes from left and top.
  FrameRectFor(window, &frame);
  const UINT shown = window->IsShown() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  SetWindowPos(window->GetHandle(), HWND_TOP, left, top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOACTIVATE | shown);
  RedrawWindow(window->GetHandle(), nullptr, HRGN(), kRedrawNow);
  // Comes after the move, because the record is read from the window's actual rectangle.
  UpdatePlacement(window, 0);
  return 0;
}

void DockFloatSite::ResizeWindow(PDockWin* window, SIZE size) {
  SetWindowPos(window->GetHandle(), HWND(), 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DockFloatSite::GetBorders(const PDockWin*, RECT* borders) const {
  *borders = RECT{0, -GetSystemMetrics(SM_CYSMCAPTION), 0, 0};
}

// The band lies directly above the client area and is as wide as it. For a window at 100,100 with
// its client origin at 104,120, a client width of 200 and a caption of 16, it is 4,4,204,20.
RECT DockFloatSite::CaptionBand(HWND window) {
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT client{};
  ::GetClientRect(window, &client);
  const int left = origin.x - windowRect.left;
  const int top = origin.y - windowRect.top;
  return RECT{left, top - GetSystemMetrics(SM_CYSMCAPTION), left + client.right, top};
}

RECT DockFloatSite::ButtonInBand(const RECT& band, int32_t button) {
  const int size = GetSystemMetrics(SM_CXSMSIZE);
  RECT rect{band.right - size, band.top + kButtonInset, band.right - kButtonInset,
            band.top + GetSystemMetrics(SM_CYSMSIZE) - kButtonInset};
  // The page-menu button sits one button width left of the close button. With a band ending at 204
  // and a size of 16, close spans 188 to 202 and page menu 172 to 186.
  if (button == kButtonPageMenu) OffsetRect(&rect, -size, 0);
  return rect;
}

// Takes screen coordinates. On FALSE the hit code is left untouched and only the button is set, so
// the caller has to find its own hit code.
BOOL DockFloatSite::NcHitTest(PDockWin* window, int x, int y, LRESULT* hit, int32_t* button) {
  ToWindowPoint(window->GetHandle(), &x, &y);
  const RECT band = CaptionBand(window->GetHandle());
  const POINT point{x, y};
  RECT close = ButtonInBand(band, kButtonClose);
  if (PtInRect(&close, point)) {
    *hit = HTCLOSE;
    *button = kButtonClose;
    return TRUE;
  }
  RECT pageMenu = ButtonInBand(band, kButtonPageMenu);
  // The second button exists only on page holders; elsewhere its area counts as plain caption.
  if (window->DockKind() == kDockKindPageHolder && PtInRect(&pageMenu, point)) {
    *hit = HTMAXBUTTON;
    *button = kButtonPageMenu;
    return TRUE;
  }
  *button = kButtonNone;
  return FALSE;
}

BOOL DockFloatSite::IsOnCaption(PDockWin* window, int x, int y) {
  ToWindowPoint(window->GetHandle(), &x, &y);
  const RECT band = CaptionBand(window->GetHandle());
  // The band includes the buttons, so a caller that must tell them apart asks NcHitTest.
  return PtInRect(&band, POINT{x, y});
}

void DockFloatSite::GetButtonRect(PDockWin* window, RECT* rect, int32_t button) {
  *rect = ButtonInBand(CaptionBand(window->GetHandle()), button);
  RECT windowRect{};
  GetWindowRect(window->GetHandle(), &windowRect);
  // From window to screen coordinates, which DockButtonTracker::Start expects.
  OffsetRect(rect, windowRect.left, windowRect.top);
}

void DockFloatSite::PaintCaption(PDockWin* window, HDC target) {
  const RECT band = CaptionBand(window->GetHandle());
  const int width = band.right - band.left;
  const int height = band.bottom - band.top;
  if (width <= 0 || height <= 0) return;
  const HDC memory = CreateCompatibleDC(target);
  const HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, width, height) : HBITMAP();
  // Drawing goes through a bitmap to avoid flicker. If the memory context or the bitmap cannot be
  // made, the same steps draw straight into the target, and local stays the band itself.
  const bool offScreen = memory && bitmap;
  HDC dc = target;
  HGDIOBJ previous{};
  RECT local = band;
  if (offScreen) {
    previous = SelectObject(memory, bitmap);
    dc = memory;
    local = RECT{0, 0, width, height};
  }
  RECT title = local;
  // The bottom row is left out of the title; it is filled with the face colour below.
  --title.bottom;
  const bool active = window->IsNcActive() && FrameActive();
  DrawCaption(window->GetHandle(), dc, &title, DC_SMALLCAP | DC_TEXT | DC_GRADIENT | (active ? DC_ACTIVE : 0));
  const bool pressed = window->IsButtonPressed() != 0;
  RECT close = ButtonInBand(local, kButtonClose);
  DrawFrameControl(dc, &close, DFC_CAPTION,
                   DFCS_CAPTIONCLOSE | (window->TrackedButton() == kButtonClose && pressed ? DFCS_PUSHED : 0));
  if (window->DockKind() == kDockKindPageHolder) {
    RECT pageMenu = ButtonInBand(local, kButtonPageMenu);
    DrawFrameControl(dc, &pageMenu, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (window->TrackedButton() == kButtonPageMenu && pressed ? DFCS_PUSHED : 0));
    // Tabs mode shows a tab row, page-menu mode a dropped page.
    RECT glyph = pageMenu;
    // A button from 6 to 18 shrinks to a glyph from 10 to 14. Page-menu mode then keeps the lower
    // two rows, 12 to 14, and tabs mode the upper two, 10 to 12.
    InflateRect(&glyph, -4, -4);
    if (window->IsPageMenuMode()) glyph.top = glyph.bottom - 2;
    if (glyph.bottom - glyph.top > 2 && !window->IsPageMenuMode()) glyph.bottom = glyph.top + 2;
    FillRect(dc, &glyph, GetSysColorBrush(COLOR_BTNTEXT));
  }
  RECT lastRow{local.left, local.bottom - 1, local.right, local.bottom};
  FillRect(dc, &lastRow, GetSysColorBrush(COLOR_3DFACE));
  if (offScreen) {
    BitBlt(target, band.left, band.top, width, height, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
}

BOOL DockFloatSite::NcPaint(PDockWin* window, HDC dc, HRGN region) {
  // The default painting draws the frame and has to come first, so that the caption ends up on
  // top.
  DefWindowProcA(window->GetHandle(), WM_NCPAINT, static_cast<WPARAM>(region.value), 0);
  PaintCaption(window, dc);
  return TRUE;
}

void DockFloatSite::RedrawCaption(PDockWin* window) {
  // A window DC has its origin at the window's corner, matching the coordinates of CaptionBand.
  const HDC dc = GetWindowDC(window->GetHandle());
  if (!dc) return;
  PaintCaption(window, dc);
  ReleaseDC(window->GetHandle(), dc);
}

// Sets just the kind and the rectangle; DockSite::FillPlacement adds the site kind, allowed sites
// and float rectangle and moves the record to a point.
DockPlacement DockFloatSite::MakePlacement(PDockWin* window, int, int) {
  DockPlacement placement = DockPlacement::Make(PlacementKind::Float);
  FrameRectFor(window, &placement.winRect);
  return placement;
}
