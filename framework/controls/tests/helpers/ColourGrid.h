// A wrap-mode grid of 48 x 20 cells whose item n is filled with a colour
// made from n, so pixels tell which item a cell shows.
#pragma once

#include "framework/controls/lists/GridCtl.h"
#include "platform/gdi.h"

inline COLORREF ColourOf(int number) {
  return RGB(static_cast<BYTE>(number & 0xFF), static_cast<BYTE>((number >> 8) & 0xFF),
             static_cast<BYTE>(0x80 | ((number >> 16) & 0x7F)));
}

class NumberedCell : public PUISelItem {
 public:
  explicit NumberedCell(int number) : number(number) {}
  int number;
};

class ColourGrid : public GridCtl {
 public:
  explicit ColourGrid(uint32_t extraFlags = 0)
      : GridCtl(0, 0, 0, 0, GridGeometry::kLayoutWrap | GridGeometry::kScrollVertical | extraFlags, 48, 20) {}
  void DrawItem(HDC dc, const RECT& itemRect, const RECT&, PUISelItem* item, int) override {
    const HBRUSH brush = CreateSolidBrush(ColourOf(static_cast<NumberedCell*>(item)->number));
    FillRect(dc, &itemRect, brush);
    DeleteObject(brush);
  }
  void Fill(int count) {
    for (int i = 0; i < count; ++i) Items().Insert(-1, new NumberedCell(i));
    UpdateLayout();
  }
};
