/*
 * Draws a mark into a bitmap and makes it the system caret of a window. Show does nothing until
 * Create has succeeded; a position set earlier is kept and applied then, while style and colour
 * are read only when Create draws the bitmap. The object owns the bitmap and keeps it as long as
 * the caret.
 */
#include "framework/controls/caret/CaretMark.h"

#include <utility>

#include "platform/window.h"

namespace {
void FillPixels(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  const RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, brush);
}
}  // namespace

void CaretMark::DrawMark(HDC dc) const {
  const int w = m_width, h = m_height;
  const RECT all{0, 0, w, h};
  // Windows combines a caret bitmap with the screen by XOR, so the black pixels leave what lies
  // under them unchanged.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const HBRUSH brush = CreateSolidBrush(m_color);
  switch (m_style) {
    case kBlock:
      FillRect(dc, &all, brush);
      break;
    case kHollow:
      FrameRect(dc, &all, brush);
      break;
    case kCross: {
      const int q = (w / 2) / 2, r = (h / 2) / 2;
      // An even height has two middle rows, an odd one a single row: 10 gives rows 5 and 4, 11
      // gives row 5 twice. With a width of 10, q is 2, so the arms cover columns 0 to 1 and 8 to
      // 9.
      for (int row : {h / 2, h % 2 == 0 ? h / 2 - 1 : h / 2}) {
        FillPixels(dc, 0, row, q, row + 1, brush);
        FillPixels(dc, w - q, row, w, row + 1, brush);
      }
      for (int column : {w / 2, w % 2 == 0 ? w / 2 - 1 : w / 2}) {
        FillPixels(dc, column, 0, column + 1, r, brush);
        FillPixels(dc, column, h - r, column + 1, h, brush);
      }
      break;
    }
    default:
      break;
  }
  DeleteObject(brush);
}

BOOL CaretMark::Create(HWND window) {
  Destroy();
  const HDC screen = GetDC(HWND());
  m_bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
  const HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(HWND(), screen);
  if (!m_bitmap || !memory) {
    if (memory) {
      DeleteDC(memory);
    }
    Destroy();
    return FALSE;
  }
  const HGDIOBJ old = SelectObject(memory, m_bitmap);
  DrawMark(memory);
  SelectObject(memory, old);
  DeleteDC(memory);
  if (!CreateCaret(window, m_bitmap, m_width, m_height)) {
    Destroy();
    return FALSE;
  }
  m_window = window;
  SetPos(m_x, m_y);
  return TRUE;
}

void CaretMark::Destroy() {
  // The caret still uses the bitmap, so it is destroyed first.
  if (m_window) {
    DestroyCaret();
    m_window = HWND();
  }
  if (m_bitmap) {
    DeleteObject(std::exchange(m_bitmap, HBITMAP()));
  }
}

void CaretMark::Show(BOOL show) {
  if (!m_window) {
    return;
  }
  if (show) {
    ShowCaret(m_window);
  } else {
    HideCaret(m_window);
  }
}

void CaretMark::SetPos(int x, int y) {
  m_x = x;
  m_y = y;
  if (!m_window) {
    return;
  }
  if (m_style == kCross) {
    SetCaretPos(x - m_width / 2, y - m_height / 2);
  } else {
    SetCaretPos(x, y);
  }
}

POINT CaretMark::GetPos() const { return POINT{m_x, m_y}; }
