/*
 * Runs the window that shows one document's image: painting, scrolling, rulers, mouse and
 * keyboard. Mouse messages go to the selection handles first and reach the tool tracker only when
 * the handles leave them. OnPaint composes small areas at once and gives large ones to the render
 * thread, whose result comes back to OnRenderDone and is dropped if the view has changed
 * meanwhile. Scroll, zoom and margins live in m_view, which the bars, rulers, caret and overlay
 * share, so a change of position must be followed by a new layout and a refresh of the rulers and
 * the caret.
 */
#include "views/canvas/DrBmpWin.h"

#include <algorithm>
#include <climits>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/CmdCalls.h"
#include "operations/render/RenderThread.h"
#include "platform/gdi.h"
#include "views/canvas/CanvasMenus.h"
#include "views/canvas/CanvasScroll.h"
#include "views/child/DocMdiChild.h"
#include "views/child/DocumentContent.h"
#include "views/frame/MainViewFrame.h"
#include "views/rulers/Ruler.h"
#include "views/selection/SelectionPosition.h"
#include "views/strip/DocStatusStrip.h"

namespace {

// Tells Scroll to read the track position from the bar itself. The bars set here start at 0, so
// this value cannot be a real position.
constexpr int32_t kTrackFromBar = INT32_MIN;

// Asks for the pointer's present position, since WM_SETCURSOR carries no coordinates.
bool IsPointerInside(HWND window) {
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(window, &pointer);
  RECT client{};
  GetClientRect(window, &client);
  return PtInRect(&client, pointer) != FALSE;
}
// Sent to the focus window before a keyboard shortcut runs.
constexpr UINT kMsgBeforeShortcut = 2129;
// The document kind of animation windows.
constexpr uint32_t kAnimationKind = 2;

// A paint on the render thread: a private copy of the view composes the
// area, and the canvas presents it when the copy still shows what the
// canvas shows.
class DeferredPaint : public RenderView {
 public:
  DeferredPaint(RefPtr<ImageView> copy, bool withOnionSkin) : view(std::move(copy)), onionSkin(withOnionSkin) {}

  // The status starts as kStatusFailed and changes only here, so a request that was never rendered
  // is not presented.
  void Render(const RECT& area) override { status = view->ComposeImage(area, image, onionSkin); }
  void MergeArea(RenderView& earlier, const RECT& earlierArea, RECT& area) override {
    // The cast requires the earlier request to hold a DeferredPaint too.
    view->MergeDirtyRect(*static_cast<DeferredPaint&>(earlier).view, area, earlierArea);
  }
  // Thumbnails are the reel's.
  Status ComposeFrame(uint32_t, const RECT&) override { return kStatusUnsupported; }

  RefPtr<ImageView> view;
  bool onionSkin;
  ComposedImage image;
  Status status = kStatusFailed;
};

// Pixels composed for another document content, zoom, scroll position, frame or layer would be
// wrong on the canvas, so a difference in one of them rejects the result. The data is compared by
// identity, not pixel by pixel.
bool ShowsTheSame(const ImageView& copy, const ImageView& live) {
  return copy.Data() == live.Data() && copy.zoom == live.zoom && copy.scrollX == live.scrollX &&
         copy.scrollY == live.scrollY && copy.CurrentFrame() == live.CurrentFrame() &&
         copy.CurrentLayer() == live.CurrentLayer();
}

}  // namespace

DrBmpWin::DrBmpWin(ImageView* view, MDIChildWin* owner)
    : m_view(view),
      m_owner(owner),
      m_noDragScroll(Preferences().DrBmpWin_DragScroll == 0),
      m_selectionShown(Preferences().View_Selection_Show != 0),
      m_selTracker(Preferences().Selection_Handles_CurrentDeformMode),
      m_showGrabHandles(Preferences().View_SelectionGrab_Show != 0 ? 1 : 0) {
  // The preferences above are read once, at construction. Later changes to the handles and the
  // outline come through SetShowGrabHandles and ShowSelection.
  m_surface.SetHost(&m_drawHost);
  m_surface.SetRowsFromBottom(true);
  m_selTracker.SetShown(m_showGrabHandles != 0);
}

DrBmpWin::~DrBmpWin() { m_surface.Bind(nullptr); }

// Starts a stroke with a full copy of the document data in m_strokeStart. The stroke then works on
// the live data, and StrokeUp puts the copy back if the stroke is cancelled.
void DrBmpWin::StrokeDown(int32_t x, int32_t y, uint32_t flags) {
  DocData* data = m_view->Data();
  RefPtr<DocData> copy;
  if (data) {
    copy.Set(new DocData(data->Manager()));
    if (data->CopyTo(*copy, false) != kStatusOk) copy.Set(nullptr);
  }
  // Without a copy the stroke could not be taken back, so it does not start at all.
  if (!copy) {
    CancelTracking();
    return;
  }
  m_strokeStart = copy;
  // The surface gets its data and catalog before the tracker's first step, which comes last.
  m_surface.Bind(data);
  if (ViewFrame* frame = MainViewFrame()) m_surface.SetCatalog(&frame->GetToolSetHost().Catalog());
  m_tracker.StrokeDownStep(x, y, flags);
}

void DrBmpWin::StrokeUp(int32_t x, int32_t y, uint32_t flags) {
  m_tracker.StrokeUpStep(x, y, flags);
  auto* document = m_owner ? dynamic_cast<DocumentContent*>(m_owner->GetDoc()) : nullptr;
  if ((flags & kStrokeCancelled) != 0 && document && m_strokeStart) {
    // The surface lets go of the live data before SetData replaces it; otherwise it would stay
    // bound to data the document no longer uses.
    m_surface.Bind(nullptr);
    document->SetData(m_strokeStart.Get());
  }
  // Dropped after a finished stroke as well, so the copy does not hold its memory until the next
  // one.
  m_strokeStart.Set(nullptr);
}

void DrBmpWin::CancelTracking() {
  StopAutoScroll();
  // Another window may own the capture by now, and that one must keep it.
  if (GetHandle() && GetCapture() == GetHandle()) ReleaseCapture();
  m_tracker.DropStroke();
}

bool DrBmpWin::IsOwnerPlaying() const {
  // The cast gives null for a missing owner or another kind of child window, and both count as not
  // playing.
  auto* window = dynamic_cast<DocMdiChild*>(m_owner);
  return window && window->IsPlaying();
}

bool DrBmpWin::ShowsOnionSkin() const {
  auto* window = dynamic_cast<DocMdiChild*>(m_owner);
  return window && window->GetDocKind() == kAnimationKind && !window->IsPlaying();
}

void DrBmpWin::StopOwnerPlayback() {
  if (auto* window = dynamic_cast<DocMdiChild*>(m_owner)) window->StopPlaybackForStroke();
}

void DrBmpWin::SetShowGrabHandles(uint32_t show) {
  m_showGrabHandles = show != 0 ? 1 : 0;
  m_selTracker.SetShown(m_showGrabHandles != 0);
  RefreshSelectionTracker();
  InvalidateSelectionHandles();
}

void DrBmpWin::RefreshSelectionTracker() {
  DocData* data = m_view->Data();
  RECT bounds{};
  // The bounds are usable only if all the tests pass; a missing selection or a failed read clears
  // the geometry, so no handles remain from an earlier selection.
  if (data && data->Selection().HasSelection() && data->Selection().ReadBounds(&bounds, true) == kStatusOk) {
    m_selTracker.RefreshGeometry(bounds, SelectionPosition(data->Selection()), m_view->imageHeight);
  } else {
    m_selTracker.ClearGeometry();
  }
  // The arrow keys move the selection while its handles show, so the caret goes.
  m_tracker.SetCaretMode(IsGrabActive() || m_tracker.IsMovingBody() ? kCaretOff : kCaretRestore);
  m_tracker.RefreshCursorStatus();
}

// Hides the handles without touching m_showGrabHandles, so showing them again returns to the
// user's choice. The first invalidation covers handles now on the screen, the second those that
// come back.
void DrBmpWin::HideHandlesForMove(bool hide) {
  InvalidateSelectionHandles();
  m_selTracker.SetShown(!hide && m_showGrabHandles != 0);
  InvalidateSelectionHandles();
}

void DrBmpWin::InvalidateSelectionHandles() {
  if (GetHandle()) m_selTracker.InvalidateHandles(GetHandle(), *m_view);
}

void DrBmpWin::InvalidateSelection() {
  DocData* data = m_view->Data();
  RECT bounds{};
  if (!GetHandle() || !data || !data->Selection().HasSelection() ||
      data->Selection().ReadBounds(&bounds, true) != kStatusOk) {
    return;
  }
  // Rows from the top; the ants run one pixel outside the selected pixels.
  const POINT topLeft = m_view->ImageToClientTopDown(POINT{bounds.left, bounds.top});
  const POINT bottomRight = m_view->ImageToClientTopDown(POINT{bounds.right, bounds.bottom});
  RECT area{topLeft.x - 1, topLeft.y - 1, bottomRight.x + 1, bottomRight.y + 1};
  InvalidateRect(GetHandle(), &area, FALSE);
  InvalidateSelectionHandles();
}

Status DrBmpWin::GetPixel(int32_t x, int32_t y, ColorValue* color) const {
  RefPtr<TiledBitmap> cell;
  if (!color || m_view->LockCurrentCell(cell) != kStatusOk) return kStatusFailed;
  // The limits come from the locked cell, and the flip below relies on them: in a cell 100 rows
  // high, y = 0 reads row 99 and y = 99 reads row 0.
  if (x < 0 || y < 0 || x >= cell->Width() || y >= cell->Height()) return kStatusFailed;
  uint16_t channels[4] = {};
  // The cell's rows run from the top.
  if (cell->GetPixel(POINT{x, cell->Height() - 1 - y}, channels) != kStatusOk) return kStatusFailed;
  *color = ColorValue::From64(channels, ColorType::Rgba16);
  return kStatusOk;
}

Status DrBmpWin::GetPixelAtClientPoint(int32_t x, int32_t y, ColorValue* color) const {
  // A point that maps outside the cell is refused by GetPixel's range check.
  const POINT image = m_view->ClientToImage(POINT{x, y});
  return GetPixel(image.x, image.y, color);
}

LRESULT DrBmpWin::OnMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  uint32_t keys = static_cast<uint32_t>(wParam) & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
  // The mouse message has no flag for Alt, so it is read from the key state, which is negative
  // while the key is down.
  if (GetKeyState(VK_MENU) < 0) keys |= kKeyAlt;
  // The coordinates are signed: with the pointer captured, 5 pixels left of the client arrives as
  // 0xFFFB and must become -5, not 65531.
  const int x = static_cast<int16_t>(LOWORD(lParam));
  const int y = static_cast<int16_t>(HIWORD(lParam));
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
  // A keyboard nudge holds the selection until its key goes up.
  if (m_tracker.IsNudging()) return 0;
  // A message the handles take does not reach the tool tracker, so one press cannot both drag a
  // handle and start a stroke.
  if (!OnHandleMouse(window, message, POINT{x, y}, keys)) {
    // The canvas keeps the pointer for the whole press.
    if (down) SetCapture(window);
    m_tracker.OnMouse(window, message, x, y, keys);
    // The key flags show the buttons still held. Releasing the right button while the left is down
    // keeps the capture; the last release gives it up.
    if (up && (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == window) ReleaseCapture();
  }
  // Runs whether the handles or the tool took the message, so both kinds of drag can scroll the
  // canvas.
  FollowDrag(window, message, POINT{x, y}, wParam);
  return 0;
}

void DrBmpWin::SetView(ImageView* view) {
  // Leaves the scroll bars as they were; UpdateScrollBars or Relayout must follow to fit them to
  // the new view.
  m_view.Set(view);
  m_view->Layout(nullptr);
}

void DrBmpWin::Relayout() {
  m_view->Layout(nullptr);
  UpdateScrollBars();
}

void DrBmpWin::GetScrollBarNeeds(const RECT& client, BOOL* horizontal, BOOL* vertical) const {
  // The style tells which bars take room from the client now. NeedScrollBars adds that room back,
  // so the answer does not depend on the bars already shown.
  const LONG style = GetWindowLongA(GetHandle(), GWL_STYLE);
  const ScrollBarNeeds needs =
      NeedScrollBars(client.right - client.left, client.bottom - client.top, (style & WS_HSCROLL) != 0,
                     (style & WS_VSCROLL) != 0, m_view->zoomedWidth, m_view->zoomedHeight,
                     GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  *horizontal = needs.horizontal ? TRUE : FALSE;
  *vertical = needs.vertical ? TRUE : FALSE;
}

// Fits the bars to the zoomed image, then the layout, rulers and caret to the bars. Showing or
// hiding a bar resizes the client, and the resulting WM_SIZE enters this method again.
void DrBmpWin::UpdateScrollBars() {
  HWND window = GetHandle();
  if (!window) return;
  RECT client{};
  GetClientRect(window, &client);
  BOOL horizontal = FALSE, vertical = FALSE;
  GetScrollBarNeeds(client, &horizontal, &vertical);
  SetScrollBar(window, SB_HORZ, horizontal != FALSE, m_view->zoomedWidth, client.right, m_view->scrollX);
  // The horizontal bar may have changed the height, so the client is read again and the vertical
  // need follows from what is left: 500 rows less a bar of 17 leave 483, too few for an image of
  // 490.
  GetClientRect(window, &client);
  const bool verticalNeeded = client.bottom < m_view->zoomedHeight;
  SetScrollBar(window, SB_VERT, verticalNeeded, m_view->zoomedHeight, client.bottom, m_view->scrollY);
  m_view->Layout(&client);
  RefreshRulers();
  m_tracker.RefreshCaret();
}

void DrBmpWin::TabAway() {
  // Without a reel, Tab and Shift+Tab both go to the strip's zoom field.
  HWND owner = m_owner ? m_owner->GetHandle() : HWND();
  // The cast gives null when the owner has no strip, and the focus then stays on the canvas.
  auto* strip = owner ? dynamic_cast<DocStatusStrip*>(Window::FromHandle(GetDlgItem(owner, kStripTemplate))) : nullptr;
  if (strip && strip->ZoomField().GetEditWindow()) SetFocus(strip->ZoomField().GetEditWindow());
}

void DrBmpWin::ShowSelection(bool show) {
  if (m_selectionShown == show) return;
  m_selectionShown = show;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

// Draws the selection's ants straight onto the window, without a WM_PAINT. Nothing is drawn while
// the selection's body is being moved, nor during playback unless the preference allows it.
void DrBmpWin::AnimateSelectionOutline() {
  HWND window = GetHandle();
  DocData* data = m_view->Data();
  if (!window || !data || !m_selectionShown || m_tracker.IsMovingBody()) return;
  if (IsOwnerPlaying() && !Preferences().DrBmpWin_Selection_ShowWhilePlaying) return;
  RECT client{};
  GetClientRect(window, &client);
  // The client area in zoomed image coordinates, one pixel wider on each side for ants that run
  // just outside it. Scrolled by 300 without a margin, a client 400 wide gives 299 to 701.
  const RECT zoomed{client.left + m_view->scrollX - m_view->marginX - 1, client.top + m_view->scrollY - m_view->marginY - 1,
                    client.right + m_view->scrollX - m_view->marginX + 1,
                    client.bottom + m_view->scrollY - m_view->marginY + 1};
  // Asked before Build, which may bring the outline up to date and so change the answer.
  const bool rebuild = data->Selection().HasSelection() && !m_view->outline.IsUpToDate();
  m_view->outline.Build(*data, *m_view, zoomed);
  const bool floating = data->Selection().IsFloating() != 0;
  HDC dc = GetDC(window);
  if (rebuild) {
    m_view->AdvanceAntsPhase(-3);
    for (int i = 0; i < 4; ++i) m_view->outline.Draw(dc, *m_view, floating);
  } else {
    m_view->outline.Draw(dc, *m_view, floating);
  }
  ReleaseDC(window, dc);
}

// Either ruler may be null; RefreshRulers and OnRulerPan skip a missing one.
void DrBmpWin::SetRulers(RulerBase* horizontal, RulerBase* vertical) {
  m_horizontalRuler = horizontal;
  m_verticalRuler = vertical;
  RefreshRulers();
}

void DrBmpWin::RefreshRulers() {
  if (m_horizontalRuler) {
    // The image's start relative to the client: a margin of 0 and a scroll of 120 put it at -120,
    // left of the visible part.
    m_horizontalRuler->SetGeometry(m_view->marginX - m_view->scrollX, m_view->zoomedWidth, m_view->imageWidth);
    m_horizontalRuler->Refresh();
  }
  if (m_verticalRuler) {
    m_verticalRuler->SetGeometry(m_view->marginY - m_view->scrollY, m_view->zoomedHeight, m_view->imageHeight);
    m_verticalRuler->Refresh();
  }
}

void DrBmpWin::OnRulerPan(const RulerPanNotify& notify) {
  // Both rulers send the same notification, so the sender's window tells which axis to scroll.
  const bool vertical = m_verticalRuler && notify.header.hwndFrom == m_verticalRuler->GetHandle();
  const bool horizontal = m_horizontalRuler && notify.header.hwndFrom == m_horizontalRuler->GetHandle();
  if (horizontal) ScrollToX(notify.scroll, TRUE);
  if (vertical) ScrollToY(notify.scroll, TRUE);
}

int32_t DrBmpWin::GetScrollX() const {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  // Reads the bar rather than the view, and answers 0 when the window has no such bar.
  return GetScrollInfo(GetHandle(), SB_HORZ, &info) ? info.nPos : 0;
}

int32_t DrBmpWin::GetScrollY() const {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(GetHandle(), SB_VERT, &info) ? info.nPos : 0;
}

// Moves one bar and the picture with it. The new position goes to the view and the bar, the pixels
// already on the screen are shifted, and only the uncovered strip needs painting.
void DrBmpWin::Scroll(int bar, int code, int32_t trackPosition, BOOL update) {
  HWND window = GetHandle();
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  // A failed query counts as an empty bar. With the page raised to 1 below, the last position is 0
  // - (1 - 1) = 0, so no code can move it.
  if (!GetScrollInfo(window, bar, &info)) info = SCROLLINFO{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  // A bar that is not there cannot scroll.
  if (info.nPage == 0) info.nPage = 1;
  RECT client{};
  GetClientRect(window, &client);
  const bool horizontal = bar == SB_HORZ;
  const ScrollSteps steps = ViewScrollSteps(*m_view, horizontal, client);
  const int32_t previous = info.nPos;
  // The message's 16-bit track position is too short for large images.
  if (trackPosition == kTrackFromBar) trackPosition = info.nTrackPos;
  const int32_t position = NextScrollPosition(info, code, trackPosition, steps);
  (horizontal ? m_view->scrollX : m_view->scrollY) = position;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
  // At the end of the range nothing moves, so nothing is shifted or repainted.
  if (position == previous) return;
  // The picture moves against the bar: going from 100 to 140 gives -40, which shifts the pixels
  // left or up by 40.
  const int32_t delta = previous - position;
  // The moved pixels must not carry the rubber band along: it goes, and
  // stays out of the paints until a tool draws again.
  if (!m_overlay.IsEmpty() && !m_overlay.hidden) {
    HDC dc = GetDC(window);
    m_overlay.Draw(dc, *m_view, nullptr);
    ReleaseDC(window, dc);
    m_overlay.hidden = true;
  }
  ScrollWindow(window, horizontal ? delta : 0, horizontal ? 0 : delta, nullptr, nullptr);
  m_view->Layout(&client);
  RefreshRulers();
  m_tracker.RefreshCaret();
  // Scroll messages pass FALSE and leave the uncovered strip to the next WM_PAINT; other callers
  // can have it painted before the call returns.
  if (update) UpdateWindow(window);
}

void DrBmpWin::OnWheel(int16_t delta) {
  // Small deltas stay in m_wheel until they add up to a step, so a finely graded wheel zooms too.
  const int32_t step = TakeWheelStep(m_wheel, delta);
  if (step == 0) return;
  ViewFrame* frame = MainViewFrame();
  if (!frame) return;
  const int32_t documentId = m_owner && m_owner->GetDoc() ? static_cast<int32_t>(m_owner->GetDoc()->GetId()) : kCmdAnyKey;
  ExecuteCommand(frame->GetCommandProcessor(), step > 0 ? kCmdZoomIn : kCmdZoomOut, documentId);
}

// Hands the area to the render thread and answers false when that is impossible, which tells
// OnPaint to compose it at once. The request works on a copy of the view, so the canvas can scroll
// or zoom meanwhile.
bool DrBmpWin::PostDeferred(HWND window, const RECT& rect) {
  ViewFrame* frame = MainViewFrame();
  RenderThread* thread = frame ? frame->GetRenderThread() : nullptr;
  if (!thread) return false;
  RefPtr<ImageView> copy = m_view->Copy();
  if (!copy) return false;
  RefPtr<RenderRequest> request(new RenderRequest);
  request->window = window;
  request->area = rect;
  request->view.Set(new DeferredPaint(copy, ShowsOnionSkin()));
  // The content is composed under the document's lock, as a commit changes it under that lock.
  if (Doc* document = m_owner ? m_owner->GetDoc() : nullptr) request->document = frame->FindDocumentById(document->GetId());
  const UINT message = frame->GetActiveChild() == m_owner ? MsgRenderAlt : MsgRender;
  return thread->Post(message, request.Get());
}

void DrBmpWin::OnRenderDone(HWND window, LPARAM lParam) {
  auto* request = reinterpret_cast<RenderRequest*>(lParam);
  auto* paint = request ? dynamic_cast<DeferredPaint*>(request->view.Get()) : nullptr;
  if (!paint) return;
  // A failed or outdated result is not shown. The invalidated area brings another WM_PAINT, which
  // composes it for the view as it is now.
  if (paint->status != kStatusOk || !ShowsTheSame(*paint->view, *m_view)) {
    InvalidateRect(window, &request->area, FALSE);
    return;
  }
  HDC dc = GetDC(window);
  // The presented pixels cover the rubber band there: it goes on top again.
  if (!m_overlay.hidden) m_overlay.Draw(dc, *m_view, &request->area);
  m_view->Present(dc, paint->image, 0, 0);
  if (!m_overlay.hidden) m_overlay.Draw(dc, *m_view, &request->area);
  ReleaseDC(window, dc);
  // The presented pixels covered the ants.
  m_view->outline.MarkOutOfDate();
}

void DrBmpWin::OnPaint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  // A paint rectangle without width at the left edge is taken as the whole client.
  RECT rect = paint.rcPaint.left == 0 && paint.rcPaint.right == 0 ? client : paint.rcPaint;
  // Multiplied in 64 bits, so a large area cannot overflow before it is compared with the
  // threshold.
  const int64_t pixels = static_cast<int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
  const bool deferred = pixels >= kDeferredPaintPixels && Preferences().RedrawDeferUpdate != 0;
  // The rubber band leaves the area first and comes back over the new pixels.
  if (!m_overlay.hidden) m_overlay.Draw(dc, *m_view, &rect);
  // Composed on the render thread, the area shows the hatch until it comes back.
  if (deferred) m_view->DrawBackground(dc, client, rect, true);
  // If the request cannot be posted, the area is composed here after all; otherwise the hatch
  // drawn above would stay, as no result would come back.
  if (!deferred || !PostDeferred(window, rect)) {
    m_view->DrawBackground(dc, client, rect, false);
    if (m_view->ComposeImage(rect, m_paintImage, ShowsOnionSkin()) == kStatusOk) {
      m_view->Present(dc, m_paintImage, 0, 0);
    }
  }
  ViewFrame* frame = MainViewFrame();
  // Only the active child shows handles. They are drawn after the image, which would cover them.
  if (frame && frame->GetActiveChild() == m_owner && IsGrabActive()) m_selTracker.DrawHandles(dc, *m_view, *frame);
  if (!m_overlay.hidden) m_overlay.Draw(dc, *m_view, &rect);
  EndPaint(window, &paint);
}

// A case that returns has dealt with the message; one that breaks passes it on to
// Window::WindowProc as well.
LRESULT DrBmpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      UpdateScrollBars();
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since OnPaint draws it. A separate erase would flicker.
      return 1;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam), kTrackFromBar, FALSE);
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam), kTrackFromBar, FALSE);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case MsgRender:
      OnRenderDone(window, lParam);
      return 0;
    case WM_TIMER:
      // Timers with another id belong to the base class.
      if (wParam != kAutoScrollTimer) break;
      OnAutoScrollTick(window);
      return 0;
    case WM_CONTEXTMENU: {
      // Only a point inside the canvas; the keyboard's menu key gives none.
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      POINT client = screen;
      ScreenToClient(window, &client);
      RECT area{};
      GetClientRect(window, &area);
      // The hit test needs client coordinates, but the menu opens at the screen point, so both are
      // kept.
      if (PtInRect(&area, client)) ShowCanvasMenu(kCanvasMenu, window, screen);
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The code is checked before the cast, as lParam points to a RulerPanNotify only for that
      // code; other notifications may be shorter.
      if (header && header->code == kRulerPanCode) OnRulerPan(*reinterpret_cast<const RulerPanNotify*>(lParam));
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return OnMouse(window, message, wParam, lParam);
    case WM_KEYDOWN:
      // Escape ends one thing at a time, in this order: a move of the selection's body, a drag of
      // its handles, a stroke. With none of them under way the key goes to the base class.
      if (wParam == VK_ESCAPE && m_tracker.IsMovingBody()) {
        m_tracker.ReleaseSelectionBody(true);
        if (GetCapture() == window) ReleaseCapture();
        return 0;
      }
      if (wParam == VK_ESCAPE && m_selTracker.GetState() != SelTracker::kIdle) {
        FinishHandleDrag(POINT{0, 0}, 0, true);
        return 0;
      }
      if (wParam == VK_ESCAPE && m_tracker.StrokeState() != ToolTracker::kNoStroke) {
        m_tracker.CancelStroke(window);
        return 0;
      }
      // An arrow key nudges the selection only outside a stroke, and only while its handles are
      // active or a nudge is already running. Otherwise it passes on.
      if (ToolTracker::IsNudgeKey(static_cast<UINT>(wParam)) && m_tracker.StrokeState() == ToolTracker::kNoStroke &&
          (m_tracker.IsNudging() || IsGrabActive())) {
        m_tracker.KeyNudge(static_cast<UINT>(wParam), lParam);
        return 0;
      }
      // Ctrl+Tab is left to the base class; a key state of 0 or more means Ctrl is up.
      if (wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        TabAway();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // Over the scroll bars and borders the system picks the cursor.
      if (LOWORD(lParam) != HTCLIENT) break;
      if (!ShowHandleCursor(window)) m_tracker.SetToolCursor(IsPointerInside(window) ? 1 : 0);
      // TRUE ends the cursor's handling, so the window class's cursor does not replace the one
      // just set.
      return TRUE;
    case WM_KEYUP:
      // Only the key that ends a nudge is used up here; releases of other keys pass on.
      if (m_tracker.EndKeyNudge(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_SETFOCUS:
      // The tracker is told first, then the base class gets the message too, as with the loss of
      // focus below.
      m_tracker.OnFocusGained(window);
      break;
    case WM_KILLFOCUS:
      m_tracker.OnFocusLost(window);
      break;
    case kMsgBeforeShortcut:
      // Ends a stroke still under way, so that the shortcut's command does not run in the middle
      // of it.
      m_tracker.CancelStroke(window);
      break;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
