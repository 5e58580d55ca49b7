/*
 * Shows a document's picture in a child window with zoom, scrolling and playback. The ImageView
 * holds the zoom and scroll offsets that layout, scroll bars and painting share; zoom changes end
 * in ApplyZoom and scroll steps in Scroll, which keep view and bars in agreement. Playback needs a
 * timer engine, a view and a window, so MakeTransport is tried whenever one of them arrives.
 * WindowProc offers a message to the transport first, then to HandleMessage, and handles the rest
 * itself.
 */
#include "views/preview/PreviewWin.h"

#include <algorithm>

#include "framework/controls/fields/Placeholder.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/notify.h"
#include "views/canvas/CanvasScroll.h"
#include "views/windows/ViewContainer.h"

namespace {

constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
constexpr DWORD kPreviewExStyle = 0x20000;  // WS_EX_STATICEDGE
constexpr uint32_t kButtonFaceIndex = 15;
constexpr int32_t kHitClient = 1;

}  // namespace

PreviewWin::PreviewWin() : MouseCapture(0xF) {}

PreviewWin::~PreviewWin() {
  // Playback stops before the members go, because the transport's callback uses this object.
  if (m_transport) m_transport->OnCommand(TransportController::kCmdStop, 1);
}

Status PreviewWin::Create(int x, int y, int width, int height, Window* parent, uint32_t options) {
  return CreateAt(x, y, width, height, parent ? parent->GetHandle() : HWND(), options, 0);
}

Status PreviewWin::CreateInPlaceOf(int controlId, Dialog* dialog, uint32_t options) {
  if (!dialog || !dialog->GetHandle()) return kStatusFailed;
  RECT rect{};
  const HWND control = FindPlaceholder(dialog->GetHandle(), static_cast<UINT>(controlId), &rect);
  // The new window takes over the control's id, which Notify later sends to the dialog.
  const Status status = CreateAt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                 dialog->GetHandle(), options, static_cast<UINT>(controlId));
  if (status != 0) return status;
  // The placeholder is replaced only once creation has succeeded, so a failure leaves the dialog's
  // own control in place.
  if (control) ReplacePlaceholder(control, GetHandle());
  ShowWindow(GetHandle(), SW_SHOWNA);
  return 0;
}

Status PreviewWin::CreateAt(int x, int y, int width, int height, HWND parent, uint32_t options, UINT controlId) {
  m_options = options;
  const Status status = Window::Create(kPaneWindowClass, "", kPreviewStyle, kPreviewExStyle, x, y, width, height,
                                       parent, nullptr, controlId);
  // Data set before the window existed gets its scroll bars and its transport here.
  if (status == 0) RebuildView();
  return status;
}

void PreviewWin::SetData(DocData* data) {
  m_data.Set(data);
  RebuildView();
  // Fitting measures the client area, so it needs a window.
  if (m_data && GetHandle()) SetZoom(kZoomFit, TRUE);
}

void PreviewWin::SetBlank(bool blank) {
  // Blanking changes only what Paint draws; the view keeps its zoom and position for when the
  // picture returns.
  m_blank = blank ? 1 : 0;
  InvalidateRect(GetHandle(), nullptr, FALSE);
}

void PreviewWin::RebuildView() {
  if (!m_data) return;
  if (!m_view) {
    m_view.Set(new ImageView(m_data.Get()));
    m_view->backgroundMode = ImageView::kBackgroundSystemColor;
    m_view->backgroundColorIndex = kButtonFaceIndex;
  } else {
    // The view is reused rather than replaced because the transport was made with it. Layer and
    // frame go back to 0, since the old indexes may not exist in the new data.
    m_view->SetData(m_data.Get());
    m_view->SetCurrentLayer(0);
    m_view->SetCurrentFrame(0);
  }
  m_view->Layout(nullptr);
  UpdateScrollBars();
  MakeTransport();
}

void PreviewWin::SetTimerEngine(TimerEngine* engine) {
  m_timers = engine;
  MakeTransport();
}

void PreviewWin::MakeTransport() {
  // Does nothing until timers, view and window all exist, and nothing more once the transport is
  // made, so the callers can come in whatever order.
  if (m_transport || !m_timers || !m_view || !GetHandle()) return;
  m_transport = std::make_unique<WindowTransport>(*m_timers, m_view.Get(), GetHandle(),
                                                  [this](uint32_t frame, uint32_t, uint32_t invalidate, uint32_t update) {
                                                    GoToFrame(frame, invalidate ? TRUE : FALSE, update ? TRUE : FALSE);
                                                  });
}

void PreviewWin::GoToFrame(uint32_t frame, BOOL invalidate, BOOL update) {
  if (!m_view) return;
  m_view->SetCurrentFrame(frame);
  if (invalidate) InvalidateRect(GetHandle(), nullptr, FALSE);
  if (update) UpdateWindow(GetHandle());
}

void PreviewWin::FitImageRect(int32_t width, int32_t height, RECT* out, float* zoom) const {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  const LONG style = GetWindowLongA(GetHandle(), GWL_STYLE);
  // The room of the bars now shown is added back, because a fitted picture needs none; otherwise
  // the fit would come out smaller whenever bars happened to be visible.
  int64_t availableWidth = client.right + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  int64_t availableHeight = client.bottom + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  const int64_t w = std::max(width, 1), h = std::max(height, 1);
  RECT rect{0, 0, 0, 0};
  // Full height is tried first, then full width. A 400 x 200 picture in a 100 x 100 area gives a
  // candidate width of 200, which is too wide, so the rectangle becomes 100 x 50 and the zoom
  // 0.25. The 64-bit products keep large pictures from overflowing.
  const int64_t candidate = availableHeight * w / h;
  if (candidate > availableWidth) {
    rect.right = static_cast<LONG>(availableWidth);
    rect.bottom = static_cast<LONG>(availableWidth * h / w);
  } else {
    rect.right = static_cast<LONG>(candidate);
    rect.bottom = static_cast<LONG>(availableHeight);
  }
  *zoom = static_cast<float>(rect.right) / static_cast<float>(w);
  *out = RECT{0, 0, static_cast<LONG>(*zoom * static_cast<float>(w)), static_cast<LONG>(*zoom * static_cast<float>(h))};
}

void PreviewWin::SetZoom(int kind, BOOL redraw) {
  if (!m_data || !m_view) return;
  float zoom = m_view->zoom;
  switch (kind) {
    case kZoomIn: zoom = m_view->ZoomIn(); break;
    case kZoomOut: zoom = m_view->ZoomOut(); break;
    case kZoomOne: zoom = 1.0f; break;
    case kZoomFit: {
      RECT fitted{};
      const ImageInfo& info = m_data->Info();
      FitImageRect(static_cast<int32_t>(info.width), static_cast<int32_t>(info.height), &fitted, &zoom);
      if ((m_options & kFitNoEnlarge) && zoom > 1.0f) zoom = 1.0f;
      break;
    }
    default: return;
  }
  ApplyZoom(zoom, nullptr, redraw);
}

void PreviewWin::SetZoomValue(float zoom, const POINT* anchor) {
  if (!m_data || !m_view) return;
  ApplyZoom(zoom, anchor, TRUE);
}

void PreviewWin::ApplyZoom(float zoom, const POINT* anchor, BOOL redraw) {
  m_view->SetZoom(zoom, anchor, GetHandle(), 0);
  RECT client{};
  GetClientRect(GetHandle(), &client);
  // The layout comes before the bars because they go by the view's zoomed size; UpdateScrollBars
  // then lays the view out again for the client it measures.
  m_view->Layout(&client);
  UpdateScrollBars();
  if (redraw) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void PreviewWin::UpdateScrollBars() {
  HWND window = GetHandle();
  if (!window) return;
  RECT client{};
  GetClientRect(window, &client);
  ScrollBarNeeds needs;
  if (m_view && m_enabled) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    needs = NeedScrollBars(client.right, client.bottom, (style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0,
                           m_view->zoomedWidth, m_view->zoomedHeight, GetSystemMetrics(SM_CXVSCROLL),
                           GetSystemMetrics(SM_CYHSCROLL));
  }
  int32_t none = 0;
  SetScrollBar(window, SB_HORZ, needs.horizontal, m_view ? m_view->zoomedWidth : 0, client.right,
               m_view ? m_view->scrollX : none);
  // The horizontal bar may have changed the client height, so it is read again before the vertical
  // bar is decided. A zoomed height of 200 fits a client of 210, but not the 193 left under a
  // 17-pixel bar.
  GetClientRect(window, &client);
  const bool vertical = m_view && m_enabled && client.bottom < m_view->zoomedHeight;
  SetScrollBar(window, SB_VERT, vertical, m_view ? m_view->zoomedHeight : 0, client.bottom,
               m_view ? m_view->scrollY : none);
  if (m_view) m_view->Layout(&client);
}

bool PreviewWin::BarShown(int bar) const {
  return (GetWindowLongA(GetHandle(), GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

void PreviewWin::Scroll(int bar, int code, int32_t trackPosition, BOOL update) {
  HWND window = GetHandle();
  // An axis without a visible bar is not scrolled, whatever the caller asks.
  if (!m_view || !BarShown(bar)) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(window, bar, &info)) return;
  RECT client{};
  GetClientRect(window, &client);
  const bool horizontal = bar == SB_HORZ;
  const ScrollSteps steps = ViewScrollSteps(*m_view, horizontal, client);
  // A negative value asks for the bar's own 32-bit track position, since a scroll message carries
  // just 16 bits of it. Drags pass a position of at least 0, so it is not mistaken for this
  // request.
  if (trackPosition < 0) trackPosition = info.nTrackPos;
  const int32_t previous = info.nPos;
  const int32_t position = NextScrollPosition(info, code, trackPosition, steps);
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
  // The view follows what the bar took.
  (horizontal ? m_view->scrollX : m_view->scrollY) = GetScrollPos(window, bar);
  if (position != previous) {
    // Going from 40 to 55 gives a delta of -15: the pixels on screen move 15 left or up, and only
    // the uncovered strip needs painting.
    const int32_t delta = previous - position;
    ScrollWindow(window, horizontal ? delta : 0, horizontal ? 0 : delta, nullptr, nullptr);
    m_view->Layout(&client);
  }
  if (update) UpdateWindow(window);
}

void PreviewWin::Notify(int code) {
  HWND parent = GetParent(GetHandle());
  const UINT id = static_cast<UINT>(GetDlgCtrlID(GetHandle()));
  NMHDR header{GetHandle(), id, static_cast<UINT>(code)};
  // The call returns after the parent has handled the notification, so the header can live on the
  // stack.
  SendMessageA(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

void PreviewWin::Paint(HWND window, HDC given) {
  PAINTSTRUCT paint{};
  // WM_PAINT's wParam may bring a device context of the sender's; then BeginPaint and EndPaint are
  // both left out, as they must pair up.
  HDC dc = given ? given : BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  if (!m_view || m_blank || !m_enabled) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    m_view->DrawBackground(dc, client, client, false);
    ComposedImage image;
    // When composing fails, the background drawn above is all that shows.
    if (m_view->ComposeImage(client, image) == kStatusOk) m_view->Present(dc, image, 0, 0);
  }
  if (!given) EndPaint(window, &paint);
}

BOOL PreviewWin::OnButtonDown(HWND window, UINT message, int x, int y, uint32_t keys) {
  m_dragged = 0;
  if (!(m_options & kDragScroll)) return FALSE;
  m_dragStartX = m_dragStartY = 0;
  if (m_view) {
    // With neither bar visible there is nothing to drag, so the press does not reach the base
    // class.
    if (!BarShown(SB_HORZ) && !BarShown(SB_VERT)) return FALSE;
    // The offsets at the press are kept so that each move is counted from them, instead of adding
    // up small steps.
    m_dragStartX = m_view->scrollX;
    m_dragStartY = m_view->scrollY;
  }
  return MouseCapture::OnButtonDown(window, message, x, y, keys);
}

void PreviewWin::OnMouseMove(HWND window, int x, int y, uint32_t keys, uint32_t state) {
  MouseCapture::OnMouseMove(window, x, y, keys, state);
  const bool dragging = m_state == 2 || m_state == 4 || m_state == 6;
  if (!dragging || !(m_options & kDragScroll) || !m_view) return;
  // The picture follows the pointer: pressed at x 50 with an offset of 100, a pointer at 80 gives
  // 100 - 30 = 70. Only the second call asks for an immediate update, after both axes have moved.
  Scroll(SB_HORZ, SB_THUMBPOSITION, std::max(0, m_dragStartX - (x - m_press.x)), FALSE);
  Scroll(SB_VERT, SB_THUMBPOSITION, std::max(0, m_dragStartY - (y - m_press.y)), TRUE);
  m_dragged = 1;
}

void PreviewWin::OnButtonUp(HWND window, UINT message, int x, int y, uint32_t keys) {
  MouseCapture::OnButtonUp(window, message, x, y, keys);
  // A drag is reported once, on release, not for each move.
  if (m_dragged) Notify(kPreviewScrolled);
}

int32_t PreviewWin::HitTest(HWND window, int x, int y) {
  RECT client{};
  GetClientRect(window, &client);
  return PtInRect(&client, POINT{x, y}) ? kHitClient : 0;
}

HCURSOR PreviewWin::CursorForHit(HWND, int32_t hit) {
  const bool bars = BarShown(SB_HORZ) || BarShown(SB_VERT);
  const bool pressed = m_state != 0;
  if (hit == kHitClient && (m_options & kDragScroll) && bars) {
    return LoadModuleCursor(pressed ? kClosedHandCursor : kOpenHandCursor);
  }
  // A drag that has left the client area keeps the closed hand.
  if (hit != kHitClient && m_dragged && bars) return LoadModuleCursor(kClosedHandCursor);
  return HCURSOR();
}

LRESULT PreviewWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (m_transport && m_transport->HandleMessage(message, wParam, lParam, &handled)) {
    const UINT id = static_cast<UINT>(GetDlgCtrlID(window));
    // The parent is told after the transport has acted, and which message it was; the transport's
    // result is returned, not the parent's.
    PreviewTransportNotify notify{{window, id, static_cast<UINT>(kPreviewTransport)}, message};
    SendMessageA(GetParent(window), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notify));
    return handled;
  }
  if (HandleMessage(window, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_SIZE:
      UpdateScrollBars();
      return 0;
    case WM_ENABLE:
      // A disabled preview shows no picture: Paint fills the client with the button face colour
      // until the window is enabled again.
      m_enabled = wParam ? 1 : 0;
      UpdateScrollBars();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      Paint(window, HDC(static_cast<uint32_t>(wParam)));
      return 0;
    case WM_ERASEBKGND:
      // Claiming the erase avoids flicker, as Paint draws the background itself.
      return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), -1, FALSE);
      // SB_ENDSCROLL only closes a series of steps that were already reported, so it sends
      // nothing.
      if (LOWORD(wParam) != SB_ENDSCROLL) Notify(kPreviewScrolled);
      return 0;
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}
