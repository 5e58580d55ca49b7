/*
 * Builds a pane from two rulers and a canvas, and divides its client area among them. OnCreate
 * makes the children and links them before the first Layout; after that each WM_SIZE runs Layout
 * again. Layout stores the filler boxes that the rulers leave free, and OnPaint draws them from
 * those stored rectangles, so the two must agree on what an empty box means.
 */
#include "views/windows/ViewContainer.h"

#include <new>

#include "app/preferences/FrameSettings.h"
#include "platform/gdi.h"

namespace {

RefPtr<Ruler> MakeRuler(HWND parent, bool vertical) {
  RefPtr<Ruler> ruler(new (std::nothrow) Ruler);
  if (!ruler) return ruler;
  ruler->SetVertical(vertical);
  // Create returns nonzero on failure; the reference is then cleared, so callers need only test
  // for null.
  if (ruler->Create(kCanvasWindowClass, "", WS_CHILD, 0, 0, 0, 0, 0, parent, nullptr, 0) != 0) ruler.Set(nullptr);
  return ruler;
}

void PlaceOrHide(Window* window, const RECT& rect, bool shown) {
  HWND handle = window->GetHandle();
  if (!shown) {
    ShowWindow(handle, SW_HIDE);
    return;
  }
  MoveWindow(handle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  ShowWindow(handle, SW_SHOWNA);
}

}  // namespace

ViewContainer::ViewContainer(ImageView* view, MDIChildWin* owner)
    : m_view(view),
      m_owner(owner),
      m_horizontalShown(Preferences().Ruler_Horz_Show != 0),
      m_verticalShown(Preferences().Ruler_Vert_Show != 0) {}

ViewContainer::~ViewContainer() {
  // The canvas holds plain pointers to the rulers, so they are taken back before the members are
  // released.
  if (m_canvas) m_canvas->SetRulers(nullptr, nullptr);
}

LRESULT ViewContainer::OnCreate(HWND window, CREATESTRUCTA*) {
  m_horizontal = MakeRuler(window, false);
  m_vertical = MakeRuler(window, true);
  if (!m_horizontal || !m_vertical) return -1;
  RefPtr<DrBmpWin> canvas(new (std::nothrow) DrBmpWin(m_view.Get(), m_owner));
  if (!canvas) return -1;
  RECT client{};
  GetClientRect(window, &client);
  if (canvas->Create(kCanvasWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, client.right, client.bottom, window,
                     nullptr, 0) != 0) {
    return -1;
  }
  // Stored only once its window exists, so a non-null m_canvas also means that both rulers were
  // created.
  m_canvas = canvas;
  m_horizontal->SetPartner(m_canvas.Get());
  m_vertical->SetPartner(m_canvas.Get());
  m_canvas->SetRulers(m_horizontal.Get(), m_vertical.Get());
  Layout();
  return 0;
}

void ViewContainer::Layout() {
  // A WM_SIZE that arrives before OnCreate has stored the canvas is ignored.
  if (!m_canvas) return;
  HWND window = GetHandle();
  RECT client{};
  GetClientRect(window, &client);
  const int32_t horizontalT = m_horizontalShown ? m_horizontal->Thickness() : 0;
  const int32_t verticalT = m_verticalShown ? m_vertical->Thickness() : 0;
  RECT canvas{client.left + verticalT, client.top + horizontalT, client.right, client.bottom};
  // A client 10 wide with a ruler 20 thick would give a width of -10; the clamp makes it 0.
  if (canvas.right < canvas.left) canvas.right = canvas.left;
  if (canvas.bottom < canvas.top) canvas.bottom = canvas.top;
  BOOL horizontalBar = FALSE, verticalBar = FALSE;
  const RECT canvasClient{0, 0, canvas.right - canvas.left, canvas.bottom - canvas.top};
  // The canvas is asked about its future size, before it is moved, because the rulers must end
  // where its scroll bars begin.
  m_canvas->GetScrollBarNeeds(canvasClient, &horizontalBar, &verticalBar);
  const int32_t barWidth = verticalBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int32_t barHeight = horizontalBar ? GetSystemMetrics(SM_CYHSCROLL) : 0;

  // Boxes not needed this time stay empty, and OnPaint skips them.
  m_rightBox = m_bottomBox = m_cornerBox = RECT{};
  // For a 400 by 300 client, rulers 20 thick and only a vertical bar 17 wide, this ruler spans x
  // 20 to 383, the right box 383 to 400, and the bottom box stays empty.
  const RECT horizontal{canvas.left, client.top, client.right - barWidth, client.top + horizontalT};
  if (m_horizontalShown && verticalBar) m_rightBox = RECT{horizontal.right, client.top, client.right, horizontal.bottom};
  const RECT vertical{client.left, canvas.top, client.left + verticalT, client.bottom - barHeight};
  if (m_verticalShown && horizontalBar) m_bottomBox = RECT{client.left, vertical.bottom, vertical.right, client.bottom};
  if (m_horizontalShown && m_verticalShown) m_cornerBox = RECT{client.left, client.top, verticalT, horizontalT};

  PlaceOrHide(m_horizontal.Get(), horizontal, m_horizontalShown);
  PlaceOrHide(m_vertical.Get(), vertical, m_verticalShown);
  MoveWindow(m_canvas->GetHandle(), canvas.left, canvas.top, canvas.right - canvas.left, canvas.bottom - canvas.top,
             TRUE);
  for (const RECT* box : {&m_rightBox, &m_bottomBox, &m_cornerBox}) InvalidateRect(window, box, FALSE);
}

void ViewContainer::OnPaint(HWND window) {
  PAINTSTRUCT paint{};
  // BeginPaint must run even when all three boxes are empty, since it validates the update region;
  // otherwise WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &paint);
  for (RECT box : {m_rightBox, m_bottomBox, m_cornerBox}) {
    if (box.right > box.left && box.bottom > box.top) DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  EndPaint(window, &paint);
}

LRESULT ViewContainer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_ERASEBKGND:
      // Nonzero tells Windows that the background needs no further erasing.
      return 1;
    case WM_SETFOCUS:
      if (m_canvas) SetFocus(m_canvas->GetHandle());
      return 0;
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}
