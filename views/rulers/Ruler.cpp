/*
 * Draws a ruler along one axis and turns drags on it into scroll requests to a partner window.
 * SetGeometry supplies the origin and lengths, and painting runs from OnPaint through Paint to the
 * DrawScale of the derived class. A drag computes the new origin with PanOrigin and sends its
 * negative as the scroll position. The origin is stored without a repaint, so a call to Refresh or
 * another invalidation has to show it. The partner is a plain pointer that the ruler does not own.
 */
#include "views/rulers/Ruler.h"

#include <algorithm>
#include <new>

#include "framework/core/base/TextMeasure.h"
#include "platform/gdi.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "views/render/AxisMapping.h"

namespace {

// The full tick is this many pixels long.
constexpr int32_t kTickPixels = 4;
// Ticks end this far inside the outer edge.
constexpr int32_t kTickInset = 2;
constexpr int32_t kLabelPadding = 8;

void FillPixels(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
  const RECT rect{left, top, right, bottom};
  // FillRect leaves out the right and bottom edges, so a width of 1 draws a single line. The
  // system owns the brush, which must not be deleted.
  FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

}  // namespace

RulerBase::RulerBase() : MouseTracker(kPressThenDrag, 1.0f) {}

RulerBase::~RulerBase() = default;

int32_t RulerBase::ThicknessFor(bool vertical) {
  // Vertical rulers stack a label's digits, so one digit's width is enough however long the number
  // is.
  return vertical ? DigitWidth(HFONT()) + 8 : TextHeight(HFONT()) + 4;
}

void RulerBase::SetGeometry(int32_t origin, int32_t zoomedLength, int32_t imageLength) {
  m_origin = origin;
  m_zoomedLength = std::max(zoomedLength, 1);
  m_imageLength = std::max(imageLength, 1);
}

void RulerBase::Refresh() {
  HWND window = GetHandle();
  if (!window) return;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

int32_t RulerBase::ClientLength() const {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  return m_vertical ? client.bottom : client.right;
}

HCURSOR RulerBase::CursorForHit(HWND, int32_t) { return LoadCursorA(HINSTANCE(), IDC_ARROW); }

BOOL RulerBase::OnMouse(HWND window, UINT message, int x, int y, uint32_t, int32_t) {
  const int along = m_vertical ? y : x;
  switch (message) {
    case WM_LBUTTONDOWN:
      // The press passes the focus on even when the image fits and no drag starts.
      if (m_partner && m_partner->GetHandle()) SetFocus(m_partner->GetHandle());
      // A centred image has nothing to pan.
      if (m_origin > 0) return 0;
      m_dragging = true;
      m_dragStartOrigin = m_origin;
      return 1;
    case WM_MOUSEMOVE: {
      if (!m_dragging) return 0;
      const int pressed = m_vertical ? m_press.y : m_press.x;
      // The origin is worked out from where the drag began, not from the last move. Overshooting
      // an end therefore adds up to nothing, and a SetGeometry call during the drag does not shift
      // its base.
      const int32_t origin = PanOrigin(m_dragStartOrigin, along - pressed, ClientLength(), m_zoomedLength);
      if (origin == m_origin) return 1;
      m_origin = origin;
      if (m_partner && m_partner->GetHandle()) {
        RulerPanNotify notify{{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), kRulerPanCode}, -origin};
        // SendMessageA returns only after the partner has handled the message, so the notification
        // can live on the stack; the partner must not keep its address.
        SendMessageA(m_partner->GetHandle(), WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
      }
      return 1;
    }
    case WM_LBUTTONUP:
      m_dragging = false;
      return 1;
    default:
      return 0;
  }
}

LRESULT RulerBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (HandleMessage(window, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, which avoids a flash before painting. Paint must
      // therefore cover the whole client area, which BF_MIDDLE does.
      return 1;
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}

void RulerBase::OnPaint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  // Off screen first, so the scale never flickers; straight to the window
  // when there is no memory for the bitmap.
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap is made compatible with the window's context, because a new memory context holds a
  // monochrome bitmap and would yield another one.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : HBITMAP();
  if (bitmap) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    Paint(memory, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The bitmap has to be deselected before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  } else {
    Paint(dc, client);
  }
  if (memory) DeleteDC(memory);
  EndPaint(window, &paint);
}

void RulerBase::Paint(HDC dc, const RECT& client) {
  RECT edge = client;
  DrawEdge(dc, &edge, EDGE_RAISED, (m_vertical ? BF_TOP : BF_LEFT) | BF_RIGHT | BF_BOTTOM | BF_MIDDLE);
  const int saved = SaveDC(dc);
  // DrawScale measures digits with the selected font, so the font must be set before it runs.
  // RestoreDC then undoes both the font and the clipping that keeps labels and ticks off the
  // raised edge.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  IntersectClipRect(dc, client.left + (m_vertical ? 0 : 2), client.top + (m_vertical ? 2 : 0), client.right - 2,
                    client.bottom - 2);
  DrawScale(dc, client);
  RestoreDC(dc, saved);
}

LRESULT Ruler::OnCreate(HWND window, CREATESTRUCTA* create) {
  if (RulerBase::OnCreate(window, create) != 0) return -1;
  std::unique_ptr<RulerScale> scale(new (std::nothrow) RulerScale);
  if (!scale) return -1;
  // Creation replaces any scale set earlier, so a different scale has to be set after the window
  // exists.
  SetScale(std::move(scale));
  return 0;
}

void Ruler::DrawScale(HDC dc, const RECT& rect) {
  RulerScale* scale = Scale();
  if (!scale) return;
  const int32_t zoomed = ZoomedLength();
  const int32_t image = ImageLength();
  const bool vertical = IsVertical();
  // The same mapping as the view's, with the origin as margin - scroll.
  const AxisMapping mapping{image, zoomed, -Origin(), 0};

  String first, last;
  scale->FormatLabel(0, first);
  scale->FormatLabel(image, last);
  SIZE digit{};
  GetTextExtentPoint32A(dc, "0", 1, &digit);
  const int32_t chars = std::max(first.GetLength(), last.GetLength());
  const int64_t labelPixels = int64_t{chars} * (vertical ? digit.cy : digit.cx) + kLabelPadding;
  // Converts the room one label needs into image pixels. Four digits 6 wide plus 8 make 32 pixels;
  // with 1000 image pixels shown on 1000, that is about 32.03 units, and PickStep answers 50.
  // Using at least 2 for the zoomed length avoids dividing by zero.
  const double labelUnits = static_cast<double>(labelPixels) * image / (std::max(zoomed, 2) - 1);
  const int32_t step = scale->PickStep(labelUnits);
  const int32_t ticks = scale->Schedule(step);

  const int32_t length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  const int32_t visibleFirst = std::clamp(mapping.ClientToImage(0), 0, image);
  // Rounds down to a multiple of the step, so labels stay on round numbers while scrolling: a
  // first visible pixel of 120 with step 50 starts at 100.
  const int64_t firstStep = int64_t{visibleFirst} / step * step;

  // Opaque text fills its own box, so each label is drawn before the ticks of its step; the other
  // way round it could wipe them out.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  auto drawStep = [&](int64_t value) {
    const int32_t at = mapping.ImageToClient(static_cast<int32_t>(value));
    String label;
    scale->FormatLabel(static_cast<double>(value), label);
    if (vertical) {
      for (int32_t i = 0; i < label.GetLength(); ++i) {
        TextOutA(dc, rect.left + 1, at + i * digit.cy, label.c_str() + i, 1);
      }
    } else {
      TextOutA(dc, at + 1, rect.top, label.c_str(), label.GetLength());
    }
    const RulerTick* table = scale->Ticks();
    for (int32_t t = 0; t < ticks; ++t) {
      const int64_t unit = value + table[t].offset;
      // Offsets rise through the table, so the first tick past the image's end finishes the step.
      if (unit > image) break;
      const int32_t p = mapping.ImageToClient(static_cast<int32_t>(unit));
      // Scales the 16.16 height to pixels: kFull gives 4, kHalf 2 and kQuarter 1.
      const int32_t tick = static_cast<int32_t>(int64_t{table[t].height} * kTickPixels / RulerScale::kFull);
      if (vertical) {
        const int32_t end = rect.right - kTickInset;
        FillPixels(dc, end - tick, p, end, p + 1, COLOR_BTNTEXT);
        FillPixels(dc, end - tick, p + 1, end, p + 2, COLOR_BTNHIGHLIGHT);
      } else {
        const int32_t end = rect.bottom - kTickInset;
        FillPixels(dc, p, end - tick, p + 1, end, COLOR_BTNTEXT);
        FillPixels(dc, p + 1, end - tick, p + 2, end, COLOR_BTNHIGHLIGHT);
      }
    }
  };
  for (int64_t value = firstStep; value <= image && mapping.ImageToClient(static_cast<int32_t>(value)) < length;
       value += step) {
    drawStep(value);
  }
  // The step before the first visible one may still show its tail.
  if (firstStep - step >= 0) drawStep(firstStep - step);
}
