// The framework's item grid: a child window of class "Pavix.Tools.Grid"
// showing owned items as equal cells, scrolled by its bars and painted one
// item at a time through DrawItem; painting, hit tests and keyboard
// neighbours cost the same whatever the item count.
#pragma once

#include <cstdint>

#include "framework/controls/lists/GridGeometry.h"
#include "framework/controls/lists/ItemSelection.h"
#include "framework/controls/scrolling/ScrollCtl.h"

class GridCtl : public ScrollCtl {
 public:
  static constexpr uint32_t kFocusAroundCell = 0x10;
  enum DrawState { kDrawNormal = 0 };

  GridCtl(int leftMargin, int topMargin, int rightMargin, int bottomMargin, uint32_t gridFlags, int itemWidth,
          int itemHeight);

  static Status RegisterClass();
  static Status UnregisterClass();

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  Status Create(Window* parent, DWORD style, DWORD exStyle, int x, int y, int width, int height, UINT controlId);

  // Every list draws its own items.
  virtual void DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) = 0;
  virtual COLORREF NormalBackColor() const;

  ItemSelection& Items() { return m_items; }
  const GridGeometry& Geometry() const { return m_geometry; }

  // Wrap layout: as many columns as fit, the vertical bar over the rows.
  void Layout(int clientWidth, int clientHeight);
  void UpdateLayout();
  // Paints the update area into the device context.
  void Paint(HDC dc, const RECT& update);
  PUISelItem* HitItem(int x, int y, bool nearest) const;
  // The item's cell in client coordinates; false when it is not in the list.
  bool GetItemRect(const PUISelItem* item, RECT* rect) const;
  void GetVisibleRange(int* first, int* count, const RECT* area) const;
  // Where an insertion at the client point goes.
  int InsertIndexFromPoint(int x, int y) const;
  // The union of the selected items' cells, in content coordinates.
  RECT GetSelectionBounds() const;
  int VisibleRows() const;
  PUISelItem* NextItem(const PUISelItem* item, UINT key) const;
  // Scrolls the item's cell into the client area unless scroll lock holds
  // (and force is off); answers the cell in client coordinates.
  RECT ScrollIntoView(const PUISelItem* item, bool force);
  // Scrolls so that the item's cell starts where the rectangle starts.
  void ScrollToKeep(const PUISelItem* item, const RECT& rect);
  // A navigation key without modifiers: the next item becomes the only
  // selected one and the focus; paging keeps the focus at its place on screen.
  void MoveFocus(UINT key);
  // Removes the selection (one pass), then lays out and repaints.
  void DeleteSelected();
  void SetScrollLock(int lock) { m_scrollLock = lock; }

 private:
  POINT ScrollPosition() const;
  RECT ClientCell(int index) const;
  void FillBackground(HDC dc, const RECT& area, COLORREF color) const;

  ItemSelection m_items;
  GridGeometry m_geometry;
  HFONT m_font{};
  int m_layoutDepth = 0;
  int m_scrollLock = 0;
};
