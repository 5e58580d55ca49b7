/*
 * Keeps a position, a text and two modes, and turns them into one centred line over a two-colour
 * bar. SetPos and SetText change the state and call Refresh, which marks the window for painting.
 * WM_PAINT then runs Paint, which gets its line from LineFor, and LineFor has Compose join the
 * text and the number. Drawing normally goes through an off-screen bitmap.
 */
#include "framework/controls/small/ProgressBar.h"

#include <algorithm>

#include "framework/controls/small/FontMessages.h"
#include "platform/gdi.h"

namespace {
constexpr UINT kTextAndPercentFormat = 28245;  // "%s...%d%%"
constexpr UINT kTextAndPositionFormat = 28340;  // "%s %d"
}  // namespace

Status ProgressBar::Create(DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND parent,
                           UINT controlId) {
  // Position and font are set before the window exists, so messages during its creation find them
  // ready. A position set before Create is dropped here.
  m_position = m_minimum;
  m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return Window::Create("Pavix.NoRedrawVH", "", style, exStyle, x, y, width, height, parent, nullptr, controlId);
}

void ProgressBar::Refresh(BOOL invalidate, BOOL redrawNow) {
  // Without a window, or with invalidate off, the new state waits for the next paint; redrawNow
  // has no effect on its own.
  if (!GetHandle() || !invalidate) {
    return;
  }
  RedrawWindow(GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | (redrawNow ? RDW_UPDATENOW : 0));
}

void ProgressBar::SetPos(int position, BOOL invalidate, BOOL redrawNow) {
  // In the range 0 to 100 a position of 130 becomes 100 and -5 becomes 0, so Paint never gets a
  // fill wider than the bar.
  m_position = std::clamp(position, m_minimum, m_maximum);
  Refresh(invalidate, redrawNow);
}

void ProgressBar::SetText(const char* text, BOOL invalidate, BOOL redrawNow) {
  m_text = text ? text : "";
  Refresh(invalidate, redrawNow);
}

String ProgressBar::Compose(const String& text) const {
  String line;
  String format;
  switch (m_display) {
    case kPercentOnly:
      line.Format("%d%%", m_position);
      break;
    case kTextAndPercent:
      format.LoadString(kTextAndPercentFormat);
      // Integer division drops the fraction, and the lower bound of 1 prevents a division by zero
      // when the range is empty.
      line.Format(format.c_str(), text, m_position * 100 / std::max(1, m_maximum - m_minimum));
      break;
    case kTextAndPosition:
      format.LoadString(kTextAndPositionFormat);
      line.Format(format.c_str(), text, m_position);
      break;
    default:
      break;
  }
  return line;
}

String ProgressBar::LineFor(HDC dc, int width) const {
  if (m_display != kTextAndPercent && m_display != kTextAndPosition) {
    return Compose(String());
  }
  String text = m_text;
  if (m_ellipsis != kNoEllipsis) {
    // Composing with an empty text measures what the number and the fixed characters need. If they
    // take 60 of 200 pixels, the text is shortened to 140. The measurement uses the font selected
    // in dc, so the caller must select it first.
    const String rest = Compose(String());
    SIZE restSize{};
    GetTextExtentPoint32A(dc, rest.c_str(), rest.GetLength(), &restSize);
    const int room = std::max(0, width - static_cast<int>(restSize.cx));
    if (m_ellipsis == kEllipsisPath) {
      text.CompactPath(room, m_font);
    } else {
      text.EllipsizeToWidth(room, m_font);
    }
  }
  return Compose(text);
}

void ProgressBar::Paint(HDC dc, const RECT& client) const {
  const int width = client.right - client.left;
  const int64_t span = std::max(1, m_maximum - m_minimum);
  // The product is taken in 64 bits so that a long range times the width cannot overflow. Position
  // 25 of 0 to 100 in a width of 200 gives 25 * 200 / 100 = 50 filled pixels.
  const int fill = static_cast<int>(static_cast<int64_t>(m_position - m_minimum) * width / span);
  const HGDIOBJ oldFont = SelectObject(dc, m_font ? HGDIOBJ(m_font) : GetStockObject(DEFAULT_GUI_FONT));
  const String line = LineFor(dc, width);
  SetTextAlign(dc, TA_CENTER);
  const RECT filled{client.left, client.top, client.left + fill, client.bottom};
  const RECT rest{client.left + fill, client.top, client.right, client.bottom};
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  // The same line is drawn twice around the same centre, each time clipped to its own rectangle
  // and filling it. A letter across the edge thus changes colour midway, and the two calls
  // together cover the whole client area.
  ExtTextOutA(dc, width / 2, 0, ETO_CLIPPED | ETO_OPAQUE, &filled, line.c_str(), line.GetLength(), nullptr);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  ExtTextOutA(dc, width / 2, 0, ETO_CLIPPED | ETO_OPAQUE, &rest, line.c_str(), line.GetLength(), nullptr);
  SelectObject(dc, oldFont);
}

LRESULT ProgressBar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; OnFontMessage(window, message, wParam, lParam, m_font, &result)) {
    return result;
  }
  switch (message) {
    case WM_SIZE:
      return 0;
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so an erase beforehand would only add flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      const HDC memory = CreateCompatibleDC(dc);
      const HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : HBITMAP();
      if (bitmap) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory context first, because GDI does not delete a bitmap
        // that is still selected.
        SelectObject(memory, old);
        DeleteObject(bitmap);
      } else {
        // Without an off-screen bitmap the bar is still drawn, straight to the window.
        Paint(dc, client);
      }
      if (memory) {
        DeleteDC(memory);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}
