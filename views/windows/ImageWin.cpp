#include "views/windows/ImageWin.h"

#include <atomic>
#include <new>

#include "app/preferences/FrameSettings.h"
#include "views/strip/ZoomFieldValue.h"

namespace {

std::atomic<uint32_t> g_serial{0};

constexpr double kZoomMessageScale = 0.0001;

}  // namespace

ImageWin::ImageWin(uint32_t kind, DocData* data)
    : DocMdiChild(kind),
      m_view(new ImageView(data)),
      m_stripShown(Preferences().View_StatusBar_Show),
      m_multiFrameDraw(Preferences().View_MultiFrameDraw) {}

ImageWin::~ImageWin() = default;

uint32_t ImageWin::NextSerial() { return ++g_serial; }

LRESULT ImageWin::OnCreate(HWND window, CREATESTRUCTA* create) {
  if (DocMdiChild::OnCreate(window, create) != 0) return -1;
  RefPtr<ViewContainer> container(new (std::nothrow) ViewContainer(m_view.Get(), this));
  if (!container) return -1;
  RECT client{};
  GetClientRect(window, &client);
  if (container->Create(kPaneWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, 0, 0,
                        client.right, client.bottom, window, nullptr, 0) != 0) {
    return -1;
  }
  m_container = container;
  RedrawEverything(FALSE);
  return 0;
}

void ImageWin::OnDestroy() {
  // Without a reel nothing of this window waits on the render thread: its
  // deferred paints find the window gone and are dropped.
  m_container.Set(nullptr);
  DocMdiChild::OnDestroy();
}

void ImageWin::Layout() {
  HWND window = GetHandle();
  if (!window || !m_container) return;
  RECT client{};
  GetClientRect(window, &client);
  MoveWindow(m_container->GetHandle(), 0, 0, client.right, client.bottom, TRUE);
}

BOOL ImageWin::SetZoom(float zoom, const POINT* anchor, BOOL apply, BOOL force, BOOL keepCentre, BOOL update) {
  const double previous = m_zoomPercent;
  m_zoomPercent = StepZoomFieldValue(static_cast<double>(zoom) * 100.0, 0);
  const bool changed = m_zoomPercent / 100.0 != previous / 100.0;
  if ((changed && apply) || force) {
    DrBmpWin* canvas = GetCanvas();
    m_view->SetZoom(static_cast<float>(m_zoomPercent / 100.0), anchor, canvas ? canvas->GetHandle() : HWND(),
                    keepCentre ? 1 : 0);
    if (update) Update(0x180, 0x3f, 8);
  }
  return changed ? TRUE : FALSE;
}

void ImageWin::ShowStatusStrip(BOOL show) {
  m_stripShown = show ? 1 : 0;
  Layout();
}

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
  if (!source) return 0;
  m_stripShown = source->m_stripShown;
  m_multiFrameDraw = source->m_multiFrameDraw;
  return 0;
}

void ImageWin::GoToFrame(uint32_t frame, uint32_t code, BOOL stripPartial, BOOL stripFull) {
  m_view->SetCurrentFrame(frame);
  uint32_t changed = stripPartial ? 0x1000 : 0;
  if (stripFull) changed = 0x80;
  if (code <= 3 || code == 18) changed |= 0x800;
  uint32_t invalid = stripPartial ? 0x48 : 0;
  if (IsPlaying()) invalid |= 0x400;
  Update(changed, invalid, stripFull ? 0x48 : 0);
}

bool ImageWin::DocumentHasSelection() const {
  DocData* data = m_view->Data();
  return data && data->Selection().HasSelection() != 0;
}

void ImageWin::RecomputeCanvas() {
  DrBmpWin* canvas = GetCanvas();
  canvas->Relayout();
  ResizeToClient(m_container->GetHandle());
}

void ImageWin::InvalidateCanvas(bool trackerOnly) {
  // The selection tracker's area lies inside the canvas; without a tracker
  // there is nothing of it to invalidate.
  if (trackerOnly) return;
  InvalidateRect(GetCanvas()->GetHandle(), nullptr, FALSE);
}

void ImageWin::RepaintContainer() {
  if (m_container) RedrawWindow(m_container->GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

void ImageWin::RepaintCanvas() {
  if (DrBmpWin* canvas = GetCanvas()) UpdateWindow(canvas->GetHandle());
}

LRESULT ImageWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (LOWORD(lParam) != 0 || HIWORD(lParam) != 0) Layout();
      break;
    case WM_SETFOCUS:
      if (m_container) SetFocus(m_container->GetHandle());
      break;
    case MsgZoomEditChanged:
      SetZoom(static_cast<float>(static_cast<double>(lParam) * kZoomMessageScale), nullptr, TRUE, TRUE, FALSE, TRUE);
      return 0;
    default:
      break;
  }
  return DocMdiChild::WindowProc(window, message, wParam, lParam);
}
