// A marker drawn with the system caret: a solid block, a hollow rectangle or
// an open cross in a colour over black.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

class CaretMark {
 public:
  enum Style { kBlock = 0, kHollow = 1, kCross = 2 };

  CaretMark() = default;
  CaretMark(const CaretMark&) = delete;
  CaretMark& operator=(const CaretMark&) = delete;
  virtual ~CaretMark() { Destroy(); }

  // Makes the mark the window's caret, destroying the mark's previous caret first.
  BOOL Create(HWND window);
  void Destroy();
  void Show(BOOL show);
  // A cross is placed by its centre, the other styles by their top-left corner.
  void SetPos(int x, int y);
  POINT GetPos() const;

  void SetStyle(int style) { m_style = style; }
  void SetSize(int width, int height) {
    m_width = width;
    m_height = height;
  }
  void SetColor(COLORREF color) { m_color = color; }

 private:
  void DrawMark(HDC dc) const;

  HWND m_window{};
  HBITMAP m_bitmap{};
  int m_x = 0, m_y = 0;
  int m_width = 10, m_height = 10;
  COLORREF m_color = 0xAAAAAA;
  int m_style = kBlock;
};
