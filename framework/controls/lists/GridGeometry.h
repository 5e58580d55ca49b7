// The arithmetic of an item grid: equal cells in rows and columns, item n in
// row n / columns and column n mod columns, the item rectangle the cell less
// its margins. Every answer is a division, never a walk over the items.
// Points and rectangles are in content coordinates unless named client.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

class GridGeometry {
 public:
  static constexpr uint32_t kLayoutMask = 0x3;
  static constexpr uint32_t kLayoutLine = 0;
  static constexpr uint32_t kLayoutWrap = 2;
  static constexpr uint32_t kScrollHorizontal = 0x4;
  static constexpr uint32_t kScrollVertical = 0x8;

  GridGeometry(int leftMargin, int topMargin, int rightMargin, int bottomMargin, uint32_t flags, int itemWidth,
               int itemHeight);

  uint32_t Flags() const { return m_flags; }
  int CellWidth() const { return m_left + m_itemWidth + m_right; }
  int CellHeight() const { return m_top + m_itemHeight + m_bottom; }
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  // The item rectangle's size; a list whose cells follow its width sets it.
  void SetItemSize(int width, int height) {
    m_itemWidth = width;
    m_itemHeight = height;
  }
  // A list whose cells follow its client height sets them on every resize.
  void SetMargins(int left, int top, int right, int bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
  }
  int LeftMargin() const { return m_left; }
  int RightMargin() const { return m_right; }
  // The line layout's owner sets them.
  void SetColumnsAndRows(int columns, int rows);
  // Wrap layout: as many columns as fit the width, at least one.
  void Wrap(int itemCount, int clientWidth);

  RECT CellRect(int index) const;
  RECT ItemRect(int index) const;
  // The item index at the point, -1 for none; without nearest the point must
  // also lie in the item rectangle.
  int HitIndex(POINT point, int itemCount, bool nearest) const;
  // Where an insertion at the point goes: a row's end counts as after its last item.
  int InsertIndex(POINT point, int itemCount) const;
  // The items a client area shows at the scroll position, along the
  // scrolling axis; 0 and 0 without one.
  void VisibleRange(const RECT& clientArea, POINT scroll, int itemCount, int* first, int* count) const;
  int VisibleColumns(int clientWidth, int scrollX) const;
  int VisibleRows(int clientHeight, int scrollY) const;
  // The neighbour a navigation key leads to, -1 for none.
  int NextIndex(int index, UINT key, int itemCount, int visibleRows) const;
  // Each existing item whose cell lies inside the rectangle grown by half a
  // cell on every side.
  void ForEachInBand(RECT band, int itemCount, const std::function<void(int)>& visit) const;

 private:
  int m_left, m_top, m_right, m_bottom;
  uint32_t m_flags;
  int m_itemWidth, m_itemHeight;
  int m_columns = 0;
  int m_rows = 0;
};
