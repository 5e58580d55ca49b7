/*
 * Runs a slider field: a child dialog filled by one trackbar. m_value and the limits are kept in
 * the field's own units; the trackbar gets them divided by m_divisor, and OnScroll multiplies its
 * position back. DialogProc turns the trackbar's notices into the field's own, sent under the
 * field's window and id, and answers custom draw by painting channel and thumb. Setters work
 * before the window exists, because Create applies the whole state once the trackbar is there.
 */
#include "framework/controls/fields/SliderField.h"

#include "framework/controls/fields/FieldHelp.h"
#include "framework/controls/fields/Placeholder.h"
#include "framework/core/menus/GdiCache.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/gdi.h"

namespace {

constexpr UINT kTrackbarId = 1000;
constexpr DWORD kTrackbarStyle = WS_CHILD | TBS_NOTICKS;

// The brush belongs to the cache, so callers must not delete it; it is null without a module or a
// cache.
HBRUSH HalftoneBrush() {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  return cache ? cache->checkerBrush : HBRUSH();
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The checker pattern in one colour on another; plain background without the
// cache's brush.
void FillHalftone(HDC dc, const RECT& rect, COLORREF color, COLORREF background) {
  const HBRUSH brush = HalftoneBrush();
  if (!brush) {
    FillColor(dc, rect, background);
    return;
  }
  // The pattern takes its two colours from the DC's text and background colours, so both are set
  // for the blit and put back afterwards.
  const COLORREF oldText = SetTextColor(dc, color);
  const COLORREF oldBack = SetBkColor(dc, background);
  const HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
  // The shared brush must leave the DC, which belongs to the trackbar's paint cycle.
  SelectObject(dc, old);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
}

COLORREF HalfwayToWhite(COLORREF color) {
  // Each channel moves half the way to 255, rounded down: 0 gives 127, 100 gives 177 and 255
  // stays.
  const auto half = [](BYTE channel) { return static_cast<BYTE>((channel + 255) / 2); };
  return RGB(half(GetRValue(color)), half(GetGValue(color)), half(GetBValue(color)));
}

}  // namespace

SliderField::SliderField(int32_t value, int32_t minimum, int32_t maximum, int32_t pageSize, int32_t lineSize,
                         int32_t divisor)
    : m_value(value),
      m_minimum(minimum),
      m_maximum(maximum),
      m_pageSize(pageSize),
      m_lineSize(lineSize),
      m_divisor(divisor) {}

Status SliderField::Create(HWND parent, DWORD style, int x, int y, int width, int height, UINT controlId) {
  // Kept before the dialog is made, because WM_INITDIALOG creates the trackbar with it.
  m_style = style;
  if (const Status status = CreateModeless(kTemplateId, parent, controlId)) {
    return status;
  }
  ApplyToTrackbar(FALSE);
  // The resulting WM_SIZE fits the trackbar to the new client area.
  MoveWindow(GetHandle(), x, y, width, height, FALSE);
  // SW_SHOWNA shows the field without activating it.
  ShowWindow(GetHandle(), (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  return 0;
}

Status SliderField::CreateInPlace(HWND dialog, UINT controlId, DWORD style) {
  return CreateOverPlaceholder(dialog, controlId, *this, [&](int x, int y, int width, int height) {
    return Create(dialog, style, x, y, width, height, controlId);
  });
}

void SliderField::ApplyToTrackbar(BOOL redraw) {
  const HWND trackbar = m_trackbar.GetHandle();
  if (!trackbar) {
    return;
  }
  // The range goes before the position, because a trackbar forces its position into the range it
  // has at that moment. Only the last message may redraw, which saves painting the steps between.
  // Divisions drop the remainder: a value of 1055 with a divisor of 10 stands at 105.
  SendMessageA(trackbar, TBM_SETRANGEMIN, FALSE, m_minimum / m_divisor);
  SendMessageA(trackbar, TBM_SETRANGEMAX, FALSE, m_maximum / m_divisor);
  SendMessageA(trackbar, TBM_SETPAGESIZE, 0, m_pageSize / m_divisor);
  SendMessageA(trackbar, TBM_SETLINESIZE, 0, m_lineSize / m_divisor);
  SendMessageA(trackbar, TBM_SETPOS, redraw, m_value / m_divisor);
}

void SliderField::NotifyValue() {
  if (GetHandle()) {
    // The message is sent, not posted, so the parent has dealt with the value when this returns.
    SendMessageA(GetParent(GetHandle()), MsgSliderValue, GetDlgCtrlID(GetHandle()), m_value);
  }
}

void SliderField::SetValue(int32_t value, BOOL redraw, BOOL notify) {
  // Stored as given, without a check against the range or rounding to the divisor; the trackbar
  // alone limits what it shows.
  m_value = value;
  if (m_trackbar.GetHandle()) {
    SendMessageA(m_trackbar.GetHandle(), TBM_SETPOS, redraw, m_value / m_divisor);
  }
  if (notify) {
    NotifyValue();
  }
}

void SliderField::SetRange(int32_t minimum, int32_t maximum, BOOL redraw) {
  // m_value stays as it is even when it falls outside the new range, and the parent is not told.
  m_minimum = minimum;
  m_maximum = maximum;
  if (m_trackbar.GetHandle()) {
    SendMessageA(m_trackbar.GetHandle(), TBM_SETRANGEMIN, FALSE, m_minimum / m_divisor);
    SendMessageA(m_trackbar.GetHandle(), TBM_SETRANGEMAX, redraw, m_maximum / m_divisor);
  }
}

void SliderField::SetPageSize(int32_t pageSize) {
  m_pageSize = pageSize;
  if (m_trackbar.GetHandle()) {
    SendMessageA(m_trackbar.GetHandle(), TBM_SETPAGESIZE, 0, m_pageSize / m_divisor);
  }
}

void SliderField::SetLineSize(int32_t lineSize) {
  m_lineSize = lineSize;
  if (m_trackbar.GetHandle()) {
    SendMessageA(m_trackbar.GetHandle(), TBM_SETLINESIZE, 0, m_lineSize / m_divisor);
  }
}

void SliderField::SetDivisor(int32_t divisor) {
  // The value itself does not change, only its scale: 600 moves from position 60 to 30 when the
  // divisor goes from 10 to 20. It must not be 0, as the next call divides by it.
  m_divisor = divisor;
  ApplyToTrackbar(TRUE);
  NotifyValue();
}

void SliderField::SetMarked(BOOL marked, BOOL relayout) {
  // A mark tints the thumb and makes the next scroll report even an unchanged value; that scroll
  // also removes it.
  m_marked = marked ? 1 : 0;
  if (relayout && m_trackbar.GetHandle()) {
    InvalidateRect(m_trackbar.GetHandle(), nullptr, TRUE);
  }
}

void SliderField::OnScroll() {
  const int32_t position = static_cast<int32_t>(SendMessageA(m_trackbar.GetHandle(), TBM_GETPOS, 0, 0));
  // Scrolling yields multiples of the divisor only: position 105 with a divisor of 10 gives 1050.
  const int32_t value = m_divisor * position;
  // Decided before m_value is overwritten. Several scroll messages can arrive for one position,
  // and this comparison keeps an unmarked field from repeating itself.
  const bool tell = value != m_value || m_marked;
  m_value = value;
  if (tell) {
    NotifyValue();
  }
  if (m_marked) {
    m_marked = 0;
    InvalidateRect(m_trackbar.GetHandle(), nullptr, TRUE);
  }
}

void SliderField::NotifyParent(UINT code, const NMHDR* from) {
  const HWND window = GetHandle();
  // The header names the field, not the trackbar inside it. The longer struct goes out for each
  // code; as it begins with the NMHDR, a parent that needs only the header can read it as one.
  SliderKeyNotify notice{{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code}, 0, 0};
  if (code == kSliderKeyUp) {
    // The cast holds for this code alone, since SliderCtl sends its key notice as a
    // SliderKeyNotify.
    const auto* key = reinterpret_cast<const SliderKeyNotify*>(from);
    notice.wParam = key->wParam;
    notice.lParam = key->lParam;
  }
  SendMessageA(GetParent(window), WM_NOTIFY, notice.header.idFrom, reinterpret_cast<LPARAM>(&notice));
}

void SliderField::PaintChannel(HDC dc, RECT rect) const {
  DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(&rect, -1, -1);
  const bool enabled = IsWindowEnabled(m_trackbar.GetHandle());
  RECT upper = rect;
  // An odd height leaves the extra row to the lower half: from 10 to 15 the split is at 12.
  upper.bottom = rect.top + (rect.bottom - rect.top) / 2;
  RECT lower = rect;
  lower.top = upper.bottom;
  FillColor(dc, upper, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_3DHILIGHT));
  FillColor(dc, lower, GetSysColor(enabled ? COLOR_3DFACE : COLOR_3DSHADOW));
}

void SliderField::PaintThumb(HDC dc, RECT rect) const {
  const HWND trackbar = m_trackbar.GetHandle();
  const bool enabled = IsWindowEnabled(trackbar);
  // Painted from the outside in: a frame, a raised edge, then the face, with the rectangle
  // shrinking by one pixel each time.
  const HBRUSH frame = CreateSolidBrush(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_INACTIVEBORDER));
  FrameRect(dc, &rect, frame);
  DeleteObject(frame);
  InflateRect(&rect, -1, -1);
  DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  InflateRect(&rect, -1, -1);
  if (!enabled) {
    FillHalftone(dc, rect, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
  } else if (GetCapture() == trackbar) {
    FillHalftone(dc, rect, GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DHILIGHT));
  } else if (m_marked) {
    FillHalftone(dc, rect, HalfwayToWhite(GetSysColor(COLOR_HIGHLIGHT)), GetSysColor(COLOR_3DHILIGHT));
  } else {
    FillColor(dc, rect, GetSysColor(COLOR_3DFACE));
  }
}

LRESULT SliderField::OnCustomDraw(const NMCUSTOMDRAW* draw) {
  if (draw->dwDrawStage == CDDS_PREPAINT) {
    // Without this answer the trackbar would not send the item stages handled below.
    return CDRF_NOTIFYITEMDRAW;
  }
  if (draw->dwDrawStage == CDDS_ITEMPREPAINT) {
    if (draw->dwItemSpec == TBCD_CHANNEL) {
      PaintChannel(draw->hdc, draw->rc);
      return CDRF_SKIPDEFAULT;
    }
    if (draw->dwItemSpec == TBCD_THUMB) {
      PaintThumb(draw->hdc, draw->rc);
      return CDRF_SKIPDEFAULT;
    }
  }
  return CDRF_DODEFAULT;
}

INT_PTR SliderField::Answer(HWND window, LRESULT result) {
  // A dialog procedure's return value only says whether the message was handled; the real result
  // travels in DWLP_MSGRESULT. Without it the trackbar would not see the custom draw answers.
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return 1;
}

INT_PTR SliderField::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT client{};
      GetClientRect(window, &client);
      m_trackbar.Create(TRACKBAR_CLASSA, "", m_style | kTrackbarStyle, 0, 0, 0, client.right, client.bottom, window,
                        nullptr, kTrackbarId);
      // 0 keeps the dialog manager from setting the focus.
      return 0;
    }
    case WM_SIZE:
      MoveWindow(m_trackbar.GetHandle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 1;
    case WM_ENABLE:
      EnableWindow(m_trackbar.GetHandle(), static_cast<BOOL>(wParam));
      return 1;
    // The trackbar sends one or the other according to its orientation.
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (HWND(static_cast<uint32_t>(lParam)) == m_trackbar.GetHandle()) {
        OnScroll();
      }
      return 1;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom != m_trackbar.GetHandle()) {
        break;
      }
      switch (header->code) {
        case NM_RELEASEDCAPTURE:
          NotifyParent(kSliderDragEnded, header);
          return Answer(window, 0);
        case kSliderCaptureCancelled:
          NotifyParent(kSliderDragCancelled, header);
          return Answer(window, 0);
        case kSliderKeyReleased:
          NotifyParent(kSliderKeyUp, header);
          return Answer(window, 0);
        case NM_CUSTOMDRAW:
          return Answer(window, OnCustomDraw(reinterpret_cast<const NMCUSTOMDRAW*>(lParam)));
        default:
          break;
      }
      break;
    }
    case WM_HELP:
    case MsgContextHelp:
      // The field's window is passed, not the trackbar's, so the parent gets the id it knows.
      return Answer(window, ForwardFieldHelp(window, message));
    case WM_COMMAND:
      // Commands end here and do not reach the handling in Dialog.
      return 1;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
