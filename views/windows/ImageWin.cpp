/*
 * Builds and coordinates one document window: a canvas container, for animations a reel pane below
 * a splitter bar, and a bottom row shared by the progress and status strips. OnCreate makes these
 * children and, given a timer engine, the playback transport; OnDestroy stops playback before it
 * releases them. Zoom, current frame, selection, grid and loop state live in the view object, and
 * several methods change it there and then call Update with masks for what has to be redrawn.
 * Messages are offered to the splitter, then to the transport, and then to the window's own
 * switch.
 */
#include "views/windows/ImageWin.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/TextMeasure.h"
#include "framework/core/mdi/MDIFrame.h"
#include "operations/base/FrameServices.h"
#include "operations/progress/ProgressOwner.h"
#include "operations/render/RenderThread.h"
#include "platform/mdi.h"
#include "views/frame/MainViewFrame.h"
#include "views/strip/ZoomFieldValue.h"

namespace {

std::atomic<uint32_t> g_serial{0};

// The zoom field's message carries the factor in ten-thousandths: 12500 stands for 1.25, or 125
// percent.
constexpr double kZoomMessageScale = 0.0001;
// The progress strip takes at least this many digits of the row.
constexpr int32_t kProgressDigits = 38;
constexpr UINT kCmdLoopedPlayback = 14171;
// Press and move to drag, layout through the window, the bar painted, system
// sizing tracked, the position counted from the bottom.
constexpr uint32_t kReelSplitterFlags = 0x7e;

}  // namespace

ImageWin::ImageWin(uint32_t kind, DocData* data)
    : DocMdiChild(kind),
      m_view(new ImageView(data)),
      m_splitter(0, kReelSplitterFlags),
      m_reelShown(Preferences().View_Reel_Show),
      m_stripShown(Preferences().View_StatusBar_Show),
      m_multiFrameDraw(Preferences().View_MultiFrameDraw) {
  // A window sized by its border keeps the reel's height; the canvas takes the change.
  m_splitter.SetAnchor(Splitter::kKeepSecond);
}

ImageWin::~ImageWin() {
  // The framework may detach the object before the window goes.
  if (m_transport) m_transport->OnCommand(TransportController::kCmdStop, 1);
}

// The first serial is 1; 0 comes up only after the counter has wrapped. The atomic increment keeps
// serials distinct between threads.
uint32_t ImageWin::NextSerial() { return ++g_serial; }

LRESULT ImageWin::OnCreate(HWND window, CREATESTRUCTA* create) {
  if (DocMdiChild::OnCreate(window, create) != 0) return -1;
  m_strip.Set(new (std::nothrow) DocStatusStrip(
      GetDocKind() == 2 ? DocStatusStrip::kAnimationStrip : DocStatusStrip::kBitmapStrip, m_view.Get()));
  if (!m_strip || m_strip->Create(this) != 0 || !m_strip->GetHandle()) return -1;
  // Set before the reel split is worked out below, because StripRow returns this height.
  m_stripHeight = DocStatusStrip::Height();
  // Created hidden and without a size; Layout places and shows it once progress is switched on.
  if (m_progress.Create(WS_CHILD | WS_CLIPCHILDREN | ProgressCancelBar::kStyleGrip, 0, 0, 0, 0, 0, window,
                        kProgressStripId) != 0) {
    return -1;
  }
  RECT client{};
  GetClientRect(window, &client);
  if (GetDocKind() == 2) {
    RefPtr<AnmReelWin> pane(new (std::nothrow) AnmReelWin);
    if (!pane || pane->Create(kPaneWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, 0, 0,
                              client.right, 0, window, nullptr, 0) != 0) {
      return -1;
    }
    pane->Reel().SetFollowPlayback(Preferences().CtlReel_ScrollPlayback != 0);
    m_reelPane = pane;
    // A window made from another one has taken its position already.
    if (m_splitter.GetStoredPos() == 0) {
      MDIFrame* frame = MDIFrame::GetMain();
      // Stands in for the workspace when there is no main frame or client window to measure.
      RECT workspace{0, 0, 640, 480};
      if (frame && frame->GetClientWindow()) GetClientRect(frame->GetClientWindow(), &workspace);
      // A window may be made before its content arrives.
      const DocData* data = m_view->Data();
      const int32_t width = data ? static_cast<int32_t>(data->Info().width) : 0;
      const int32_t height = data ? static_cast<int32_t>(data->Info().height) : 0;
      const int32_t reel = CtlReel::PaneHeightFor(width, height, workspace.bottom - workspace.top);
      // The position runs from the window's bottom to the middle of the bar, so the strip row and
      // half the bar are added to the reel's height: reel 90, strip row 20 and bar 6 give 113.
      m_splitter.SetPos(HWND(), reel + StripRow() + ReelBarThickness() / 2, true);
    }
  }
  RefPtr<ViewContainer> container(new (std::nothrow) ViewContainer(m_view.Get(), this));
  if (!container) return -1;
  if (container->Create(kPaneWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, 0, 0,
                        client.right, client.bottom, window, nullptr, 0) != 0) {
    return -1;
  }
  // Layout returns at once while this is empty, so a size message that arrives during creation
  // does not lay out a half-built window.
  m_container = container;
  if (m_timers) {
    // The callback holds a bare pointer to this window, which is why OnDestroy has to drop the
    // transport before the window goes.
    m_transport = std::make_unique<WindowTransport>(
        *m_timers, m_view.Get(), window, [this](uint32_t frame, uint32_t notify, uint32_t partial, uint32_t full) {
          GoToFrame(frame, notify, partial ? TRUE : FALSE, full ? TRUE : FALSE);
        });
    if (CtlReel* reel = GetReel()) m_transport->SetFrameSelectionSource(reel);
  }
  RedrawEverything(FALSE);
  return 0;
}

void ImageWin::OnDestroy() {
  // The engine must not tick a window that is gone.
  if (m_transport) m_transport->OnCommand(TransportController::kCmdStop, 1);
  m_transport.reset();
  // Thumbnail jobs already queued answer the reel before it goes; deferred
  // paints find the window gone and are dropped.
  if (CtlReel* reel = GetReel()) {
    reel->SetClosing();
    ViewFrame* frame = MainViewFrame();
    if (RenderThread* thread = frame ? frame->GetRenderThread() : nullptr) thread->Sync(GetHandle());
  }
  // From here on GetReel returns null, and with the container released as well a late size message
  // moves nothing.
  m_reelPane.Set(nullptr);
  m_strip.Set(nullptr);
  m_container.Set(nullptr);
  DocMdiChild::OnDestroy();
}

// Works upwards from the bottom: the strip row is taken off first, the splitter divides the rest
// between canvas and reel, and the row is then shared by the progress and status strips. It reads
// the shown flags and the stored split, so the methods that change those call it afterwards.
void ImageWin::Layout() {
  HWND window = GetHandle();
  if (!window || !m_container) return;
  RECT client{};
  GetClientRect(window, &client);
  const bool stripShown = m_stripShown && HasStrip();
  // A window lower than the strip gives 0 instead of a negative edge.
  const int32_t above = stripShown ? std::max<int32_t>(client.bottom - m_stripHeight, 0) : client.bottom;
  RECT upper{0, 0, client.right, above};
  if (m_reelPane && m_reelPane->GetHandle()) {
    const bool shown = m_reelShown != 0;
    // Without panes the bar takes no mouse: a hidden reel has none.
    m_splitter.SetPanes(shown ? m_container->GetHandle() : HWND(), shown ? m_reelPane->GetHandle() : HWND());
    RECT lower{};
    if (shown) {
      // The split is clamped again at each layout because the client height or the strip row may
      // have changed since it was stored.
      ClampReelSplit(m_splitter.GetStoredPos());
      m_splitter.SplitRects(window, upper, lower);
      // The split is measured over the whole client area, so both parts are cut back to end above
      // the strip row. With a client 400 high, a strip of 20 and position 113, the middle of the
      // bar lies at 287 and the reel ends at 380.
      upper.bottom = std::max(upper.top, std::min(upper.bottom, static_cast<LONG>(above)));
      lower.bottom = above;
      // Keeps the height from going negative when the strip row leaves the reel no room; the pane
      // is then hidden.
      lower.top = std::min(lower.top, lower.bottom);
    }
    // For a hidden reel the lower rectangle is still empty, so the pane shrinks to no height
    // before it is hidden.
    MoveWindow(m_reelPane->GetHandle(), 0, lower.top, client.right, lower.bottom - lower.top, TRUE);
    ShowWindow(m_reelPane->GetHandle(), lower.bottom > lower.top ? SW_SHOWNA : SW_HIDE);
  }
  MoveWindow(m_container->GetHandle(), 0, 0, client.right, upper.bottom, TRUE);
  if (m_splitter.mouseState == 2) {
    // The panes follow the bar while it is dragged.
    for (const HWND pane : {m_container->GetHandle(), m_reelPane ? m_reelPane->GetHandle() : HWND()}) {
      // Without RDW_INVALIDATE this paints at once only what the moves have already made invalid.
      if (pane) RedrawWindow(pane, nullptr, HRGN{}, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  if (!HasStrip()) return;
  const int32_t row = client.right;
  int32_t progressWidth = 0;
  if (m_progressShown && m_progress.GetHandle()) {
    // Progress gets at least a quarter of the row or 38 digits, more if the strip can spare it,
    // and at most the whole row. With digits 7 wide and a strip minimum of 600, a row of 1000
    // gives max(266, 400) = 400, and a row of 500 gives 266, leaving the strip 234.
    const int32_t quarter = std::max(row / 4, kProgressDigits * DigitWidth(HFONT()));
    progressWidth = std::min(std::max(quarter, row - m_strip->MinWidth()), row);
    MoveWindow(m_progress.GetHandle(), 0, above, progressWidth, m_stripHeight, TRUE);
  }
  ShowWindow(m_progress.GetHandle(), stripShown && progressWidth > 0 ? SW_SHOWNA : SW_HIDE);
  MoveWindow(m_strip->GetHandle(), progressWidth, above, row - progressWidth, m_stripHeight, TRUE);
  ShowWindow(m_strip->GetHandle(), stripShown ? SW_SHOWNA : SW_HIDE);
  if (progressWidth > 0) UpdateWindow(m_progress.GetHandle());
}

int32_t ImageWin::StripRow() const { return m_stripShown && HasStrip() ? m_stripHeight : 0; }

// A temporary splitter with the same flags is asked, so the figure agrees with the window's own
// bar.
int32_t ImageWin::ReelBarThickness() { return Splitter(0, kReelSplitterFlags).BarThickness(); }

void ImageWin::ClampReelSplit(int32_t position) {
  // The bar never enters the strip row nor leaves the window's top.
  m_splitter.SetLimits(StripRow() + ReelBarThickness() / 2, INT32_MAX);
  m_splitter.SetPos(GetHandle(), position, false);
}

void ImageWin::SetReelSplitPosition(int32_t position) {
  // No window is passed here; the Layout that follows clamps the stored position and moves the
  // panes.
  m_splitter.SetPos(HWND(), position, true);
  Layout();
}

int32_t ImageWin::ReelPaneHeight() const {
  if (!m_reelPane || !m_reelPane->GetHandle() || !IsWindowVisible(m_reelPane->GetHandle())) return 0;
  RECT rect{};
  // The window rectangle includes the pane's sunken edge, so this is the outer height and not the
  // reel's client height.
  GetWindowRect(m_reelPane->GetHandle(), &rect);
  return rect.bottom - rect.top;
}

void ImageWin::ShowProgressStrip(bool show) {
  m_progressShown = show;
  Layout();
}

// Takes a factor while the field holds a percentage. The result tells whether the percentage
// changed, not whether the view was touched: with force the view is set even if nothing changed,
// and without apply or force only the field is.
BOOL ImageWin::SetZoom(float zoom, const POINT* anchor, BOOL apply, BOOL force, BOOL keepCentre, BOOL update) {
  if (!m_strip || !m_strip->GetHandle()) return FALSE;
  // The field clamps the zoom into its range; what it reads back counts.
  ZoomEdit& field = m_strip->ZoomField();
  const double previous = field.GetValue();
  // A zoom that came from the field as a float keeps the field's own figure.
  const bool same = static_cast<float>(previous / 100.0) == zoom;
  field.SetValue(same ? previous : StepZoomFieldValue(static_cast<double>(zoom) * 100.0, 0), FALSE);
  const double percent = field.GetValue();
  const bool changed = percent / 100.0 != previous / 100.0;
  if ((changed && apply) || force) {
    DrBmpWin* canvas = GetCanvas();
    m_view->SetZoom(static_cast<float>(percent / 100.0), anchor, canvas ? canvas->GetHandle() : HWND(),
                    keepCentre ? 1 : 0);
    if (update) Update(0x180, 0x3f, 8);
  }
  return changed ? TRUE : FALSE;
}

// With relayout FALSE a caller can switch both rulers and lay the container out once. Before the
// container exists the call does nothing.
void ImageWin::ShowHorzRuler(BOOL show, BOOL relayout) {
  if (!m_container) return;
  m_container->ShowHorizontalRuler(show != FALSE);
  if (relayout) m_container->Layout();
}

void ImageWin::ShowVertRuler(BOOL show, BOOL relayout) {
  if (!m_container) return;
  m_container->ShowVerticalRuler(show != FALSE);
  if (relayout) m_container->Layout();
}

BOOL ImageWin::IsHorzRulerShown() {
  // Until there is a container to ask, the preference answers.
  const bool shown = m_container ? m_container->IsHorizontalRulerShown() : Preferences().Ruler_Horz_Show != 0;
  return shown ? TRUE : FALSE;
}

BOOL ImageWin::IsVertRulerShown() {
  const bool shown = m_container ? m_container->IsVerticalRulerShown() : Preferences().Ruler_Vert_Show != 0;
  return shown ? TRUE : FALSE;
}

void ImageWin::InvalidateBox(uint32_t box) {
  if (!m_container) return;
  // Box 1 is the bottom one and 2 the corner; other values select the right one.
  const RECT& rect = box == 1 ? m_container->BottomBox() : box == 2 ? m_container->CornerBox() : m_container->RightBox();
  InvalidateRect(m_container->GetHandle(), &rect, FALSE);
}

void ImageWin::InvalidateRuler(bool vertical) {
  if (!m_container) return;
  Ruler* ruler = vertical ? m_container->VerticalRuler() : m_container->HorizontalRuler();
  if (ruler) InvalidateRect(ruler->GetHandle(), nullptr, FALSE);
}

void ImageWin::RepaintRuler(bool vertical) {
  if (!m_container) return;
  Ruler* ruler = vertical ? m_container->VerticalRuler() : m_container->HorizontalRuler();
  // Paints only what is already invalid, so InvalidateRuler has to come first for a full repaint.
  if (ruler) UpdateWindow(ruler->GetHandle());
}

void ImageWin::ShowStatusStrip(BOOL show) {
  // The reel keeps its height; the canvas gains or gives up the row.
  const int32_t before = StripRow();
  m_stripShown = show ? 1 : 0;
  if (m_reelPane) ClampReelSplit(m_splitter.GetStoredPos() + StripRow() - before);
  Layout();
}

LRESULT ImageWin::ToolCommand(UINT command) {
  DrBmpWin* canvas = GetCanvas();
  return canvas ? canvas->Tracker().OnKeyCommand(command) : 0;
}

void ImageWin::ShowPixelCaret(BOOL on) {
  // Switching also remembers the choice.
  if (DrBmpWin* canvas = GetCanvas()) canvas->Tracker().SetCaretMode(kCaretSave | (on ? kCaretOn : kCaretOff));
}

BOOL ImageWin::IsPixelCaretOn() {
  DrBmpWin* canvas = GetCanvas();
  return canvas && canvas->Tracker().IsCaretShown() ? TRUE : FALSE;
}

void ImageWin::RefreshPixelCaret() {
  if (DrBmpWin* canvas = GetCanvas()) canvas->Tracker().RefreshCaret();
}

void ImageWin::ShowSelection(BOOL show) {
  if (DrBmpWin* canvas = GetCanvas()) canvas->ShowSelection(show != FALSE);
}

BOOL ImageWin::IsSelectionShown() {
  const DrBmpWin* canvas = GetCanvas();
  return canvas && canvas->IsSelectionShown() ? TRUE : FALSE;
}

// Changes only the view's flag and invalidates nothing, as does SetSnapToGrid.
void ImageWin::ShowGrid(BOOL show) {
  if (show) {
    m_view->grid.flags |= SnapGrid::kShown;
  } else {
    m_view->grid.flags &= ~SnapGrid::kShown;
  }
}

void ImageWin::SetSnapToGrid(BOOL on) {
  if (on) {
    m_view->grid.flags |= SnapGrid::kSnap;
  } else {
    m_view->grid.flags &= ~SnapGrid::kSnap;
  }
}

Status ImageWin::CopyViewState(DocMdiChild* other) {
  auto* source = dynamic_cast<ImageWin*>(other);
  // A window of another class has nothing to copy, which does not count as a failure.
  if (!source) return 0;
  m_stripShown = source->m_stripShown;
  m_reelShown = source->m_reelShown;
  m_multiFrameDraw = source->m_multiFrameDraw;
  return 0;
}

// The view takes the frame first so that the repaint Update causes reads the new one. Code 18 with
// only stripPartial set, while not playing, gives the masks 0x1800, 0x48 and 0.
void ImageWin::GoToFrame(uint32_t frame, uint32_t code, BOOL stripPartial, BOOL stripFull) {
  m_view->SetCurrentFrame(frame);
  uint32_t changed = stripPartial ? 0x1000 : 0;
  // Replaces the partial bit instead of joining it, because a full strip refresh covers the
  // partial one.
  if (stripFull) changed = 0x80;
  // The codes 19 and 21 used further down stay out of this group, so those moves do not carry
  // 0x800.
  if (code <= 3 || code == 18) changed |= 0x800;
  uint32_t invalid = stripPartial ? 0x48 : 0;
  if (IsPlaying()) invalid |= 0x400;
  Update(changed, invalid, stripFull ? 0x48 : 0);
}

bool ImageWin::DocumentHasSelection() const {
  DocData* data = m_view->Data();
  return data && data->Selection().HasSelection() != 0;
}

// Needs the canvas and its container, so it belongs between OnCreate and OnDestroy. The canvas
// works out its layout before the container is fitted again.
void ImageWin::RecomputeCanvas() {
  DrBmpWin* canvas = GetCanvas();
  canvas->Relayout();
  ResizeToClient(m_container->GetHandle());
}

void ImageWin::RefreshStrip(bool full) {
  if (full) {
    m_strip->RefreshAll();
  } else {
    m_strip->RefreshFrame();
  }
}

void ImageWin::RepaintStrip() {
  if (HasStrip()) RedrawWindow(m_strip->GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Needs a canvas. With trackerOnly the rest of the image stays valid and only the selection is
// redrawn.
void ImageWin::InvalidateCanvas(bool trackerOnly) {
  DrBmpWin* canvas = GetCanvas();
  // What invalidates the canvas may have changed the selection the handles surround.
  canvas->RefreshSelectionTracker();
  if (trackerOnly) {
    canvas->InvalidateSelection();
    return;
  }
  InvalidateRect(canvas->GetHandle(), nullptr, FALSE);
}

void ImageWin::ShowSelectionGrab(BOOL show) {
  if (DrBmpWin* canvas = GetCanvas()) canvas->SetShowGrabHandles(show ? 1 : 0);
}

BOOL ImageWin::IsSelectionGrabShown() {
  DrBmpWin* canvas = GetCanvas();
  return canvas && canvas->GetShowGrabHandles() ? TRUE : FALSE;
}

void ImageWin::RepaintContainer() {
  if (m_container) RedrawWindow(m_container->GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

void ImageWin::RepaintCanvas() {
  // Unlike RepaintStrip and RepaintContainer this invalidates nothing, so it paints only what was
  // marked before.
  if (DrBmpWin* canvas = GetCanvas()) UpdateWindow(canvas->GetHandle());
}

void ImageWin::TransportCommand(uint32_t command, uint32_t arg) {
  if (!m_transport) return;
  // Only an animation stops; a bitmap never plays.
  if (command == TransportController::kCmdStop && GetDocKind() != 2) return;
  CtlReel* reel = GetReel();
  if (reel && !IsPlaying() &&
      (command == TransportController::kCmdPlay || command == TransportController::kCmdPlaySelection)) {
    // The preference is read again at the start of playback, so a change to it takes hold at the
    // next start and not in the middle of a run.
    reel->SetFollowPlayback(Preferences().CtlReel_ScrollPlayback != 0);
  }
  m_transport->OnCommand(command, arg);
}

namespace {

// The notify code of a frame shown again because a stroke stopped playback.
constexpr uint32_t kGoToFrameForStroke = 19;

}  // namespace

// Ends playback and leaves the frame then shown as the only selected frame, while the selection's
// layers stay as they were.
void ImageWin::StopPlaybackForStroke() {
  if (!IsPlaying()) return;
  TransportCommand(TransportController::kCmdStop, 0);
  // Read after the stop, because stopping can take the view back to the frame where playback
  // began.
  const uint32_t frame = m_view->CurrentFrame();
  GoToFrame(frame, kGoToFrameForStroke, TRUE, TRUE);
  FrameLayerSelection selection;
  m_view->GetSelection(selection);
  FrameLayerSelection frames;
  frames.AddFrame(frame);
  selection.AssignFrames(frames);
  m_view->SetSelection(selection);
  Update(0, 0x2040, 0);
}

void ImageWin::SetOnionSkin(const OnionSkinRecord& record) {
  m_view->onionSkin = record;
  Update(0, ImageWinMask::kCanvas, 0);
  if (CtlReel* reel = GetReel(); reel && reel->GetHandle()) InvalidateRect(reel->GetHandle(), nullptr, FALSE);
}

void ImageWin::SetLoop(BOOL loop) {
  if (m_strip && m_strip->Toolbar().GetToolbarControl()) {
    SendMessageA(m_strip->Toolbar().GetToolbarControl(), TB_CHECKBUTTON, kCmdLoopedPlayback, MAKELPARAM(loop ? 1 : 0, 0));
  }
  // Set even when there is no toolbar; the button only mirrors this flag.
  m_view->loop = loop ? 1 : 0;
}

// Keeps one shared layer list in step with the active window: the window losing activation stores
// the list's layers in its view, and the one gaining it puts its own back.
void ImageWin::FollowLayerList(bool losing, bool gaining) {
  ViewFrame* frame = MainViewFrame();
  LayerPanel* list = frame ? frame->GetLayerList() : nullptr;
  if (!list) return;
  FrameLayerSelection selection;
  m_view->GetSelection(selection);
  if (losing) {
    FrameLayerSelection shown;
    // If the list cannot give its selection, the view keeps the one it had.
    if (list->GetLayerSelection(shown) == kStatusOk) {
      selection.AssignLayers(shown);
      selection.SetCurrentLayer(shown.CurrentLayer());
      m_view->SetSelection(selection);
    }
  }
  if (gaining) {
    // The list is filled with this window's layers before the selection is applied, since filling
    // it afterwards could lose the selection.
    frame->FillLayerList(this);
    list->SetLayerSelection(selection);
  }
}

LRESULT ImageWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A minimised window reports an empty client area; skipping the splitter and Layout keeps the
  // reel split from being worked out against it.
  if (message == WM_SIZE && LOWORD(lParam) == 0 && HIWORD(lParam) == 0) {
    return DocMdiChild::WindowProc(window, message, wParam, lParam);
  }
  LRESULT handled = 0;
  if (m_splitterMouse.OnMessage(window, message, wParam, lParam, &handled)) {
    // The splitter lays the window out through its message; the frame still sees the size.
    return message == WM_SIZE ? DocMdiChild::WindowProc(window, message, wParam, lParam) : handled;
  }
  if (m_transport && m_transport->HandleMessage(message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_SIZE:
      Layout();
      break;
    case Splitter::kMsgLayout:
      Layout();
      return 0;
    case WM_SETFOCUS:
      if (m_container) SetFocus(m_container->GetHandle());
      // Goes on to the base class, which switches the frame's status layout on the same message.
      break;
    case WM_MDIACTIVATE:
      // For a child window wParam names the window being deactivated and lParam the one being
      // activated.
      FollowLayerList(HWND(static_cast<uint32_t>(wParam)) == window, HWND(static_cast<uint32_t>(lParam)) == window);
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->idFrom == kProgressStripId && header->code == ProgressCancelBar::kCancelClicked) {
        // Only a document that is also a progress owner has a task to cancel; for others the click
        // is still taken as handled.
        if (auto* owner = dynamic_cast<ProgressOwner*>(GetDoc())) CancelProgressTask(*owner, false);
        return 0;
      }
      break;
    }
    case MsgReelBusy:
      if (HasStrip()) m_strip->ShowBusy(GetTickCount());
      return 0;
    case MsgReelIdle:
      if (HasStrip()) m_strip->ClearBusy();
      return 0;
    case MsgZoomEditChanged:
      // The field may already hold the new value, which SetZoom would take for no change, so force
      // is passed to apply it all the same.
      SetZoom(static_cast<float>(static_cast<double>(lParam) * kZoomMessageScale), nullptr, TRUE, TRUE, FALSE, TRUE);
      return 0;
    default:
      break;
  }
  return DocMdiChild::WindowProc(window, message, wParam, lParam);
}

// The reel.

HWND ImageWin::FocusAfterReel() {
  // When the strip is hidden the window itself is named, and its focus handling passes the focus
  // on to the container.
  return StripRow() > 0 && IsWindowVisible(m_strip->GetHandle()) ? m_strip->GetHandle() : GetHandle();
}

CtlReel* ImageWin::GetReel() { return m_reelPane ? &m_reelPane->Reel() : nullptr; }

void ImageWin::RefreshReelItem(uint32_t frame) {
  if (CtlReel* reel = GetReel()) static_cast<void>(reel->RefreshThumbnail(static_cast<int>(frame)));
}

void ImageWin::ShowReel(BOOL show) {
  m_reelShown = show ? 1 : 0;
  Layout();
  RelayoutReel();
}

void ImageWin::RelayoutReel() {
  if (CtlReel* reel = GetReel()) ResizeToClient(reel->GetHandle());
}

// Only for a window with a reel, as GetReel returns null without a pane. Unless all thumbnails are
// stale, the reel is given this window again instead.
void ImageWin::RefreshReel(bool allStale) {
  CtlReel* reel = GetReel();
  if (allStale) {
    reel->RefreshAllThumbnails();
  } else {
    reel->SetWindow(this);
  }
}

void ImageWin::ShowCurrentFrameInReel(uint32_t reelFlags) { GetReel()->SetCurrentFrame(m_view->CurrentFrame(), reelFlags); }

void ImageWin::GetFrameSelection(FrameLayerSelection& selection) {
  if (CtlReel* reel = GetReel()) {
    reel->GetFrameSelection(selection);
    return;
  }
  // Without a reel the current frame counts as the whole frame selection.
  FrameLayerSelection frames;
  frames.AddFrame(m_view->CurrentFrame());
  selection.AssignFrames(frames);
  selection.SetCurrentFrame(static_cast<int32_t>(m_view->CurrentFrame()));
}

void ImageWin::SetFrameSelection(const FrameLayerSelection& selection) {
  if (CtlReel* reel = GetReel()) {
    reel->SetFrameSelection(selection);
  } else if (selection.CurrentFrame() >= 0) {
    m_view->SetCurrentFrame(selection.CurrentFrame());
  }
}

namespace {
// A frame made current by the reel's selection keeps that selection.
constexpr uint32_t kGoToFrameForSelection = 21;
}  // namespace

// Code 21 with a partial strip refresh gives the change mask 0x1000, without the 0x800 that an
// ordinary move with code 18 adds.
void ImageWin::GoToFrameFromReel(uint32_t frame) { GoToFrame(frame, kGoToFrameForSelection, TRUE, FALSE); }

void ImageWin::SeekPlayback(uint32_t frame) {
  // A window created without a timer engine has no transport, and the request is dropped.
  if (m_transport) m_transport->Seek(frame);
}
