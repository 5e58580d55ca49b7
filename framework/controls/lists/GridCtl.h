// The framework's item grid: a child window of class "Pavix.Tools.Grid"
// showing the items of its PUISel part as equal cells, scrolled by its bars
// and painted one item at a time through DrawItem; painting, hit tests and
// keyboard neighbours cost the same whatever the item count.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/lists/GridGeometry.h"
#include "framework/controls/lists/PUISel.h"
#include "framework/controls/scrolling/ScrollCtl.h"
#include "platform/controls.h"

class GridCtl : public ScrollCtl, public PUISel {
 public:
  static constexpr uint32_t kFocusAroundCell = 0x10;
  static constexpr uint32_t kShowDropMarks = 0x40;
  static constexpr uint32_t kDropByVerticalHalf = 0x80;
  enum DrawState { kDrawNormal = 0, kDrawImage = 1, kDrawMask = 2, kDrawDropOnto = 4, kDrawMarkAfter = 5,
                   kDrawMarkBefore = 6 };
  // Commands of the grid's context menus and of WM_COMMAND.
  enum Command : UINT {
    kCmdProperties = 28324,
    kCmdDelete = 28325,
    kCmdCut = 28326,
    kCmdCopy = 28327,
    kCmdInsert = 28328,
    kCmdPasteAtPoint = 28329,
    kCmdPaste = 28330,
    kCmdInsertOrNew = 28331,
  };
  // Commands of the drop menus 28313 and 28314.
  enum DropCommand : UINT {
    kCmdDropCopyHere = 28315,
    kCmdDropMoveHere = 28316,
    kCmdDropMoveBefore = 28317,
    kCmdDropMoveAfter = 28318,
    kCmdDropCopyBefore = 28319,
    kCmdDropCopyAfter = 28320,
    kCmdDropReplace = 28321,
  };
  static constexpr UINT kMenuItemDrag = 28313;
  static constexpr UINT kMenuClientDrag = 28314;
  static constexpr UINT kMenuClientNoItems = 28315;
  static constexpr UINT kMenuClientItems = 28316;

  GridCtl(int leftMargin, int topMargin, int rightMargin, int bottomMargin, uint32_t gridFlags, int itemWidth,
          int itemHeight);

  static Status RegisterClass();
  static Status UnregisterClass();

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  Status Create(Window* parent, DWORD style, DWORD exStyle, int x, int y, int width, int height, UINT controlId);

  // Every list draws its own items.
  virtual void DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) = 0;
  virtual BOOL OnItemCommand(UINT command);
  virtual int32_t GetItemCommandState(UINT command);

  const GridGeometry& Geometry() const { return m_geometry; }
  // The items' size changes; the caller lays out.
  void SetItemSize(int width, int height) { m_geometry.SetItemSize(width, height); }
  int LayoutDepth() const { return m_layoutDepth; }

  // Paints the update area into the device context.
  void Paint(HDC dc, const RECT& update);
  // DrawItem in client coordinates, with the focus rectangle where it belongs.
  void DrawItemWithState(HDC dc, PUISelItem* item, int state);
  void GetVisibleRange(int* first, int* count, const RECT* area);
  // The cell in content coordinates.
  void GetCellRect(int index, RECT* rect) const { *rect = m_geometry.CellRect(index); }
  // The item rectangle (the cell less its margins) in client coordinates; false when the item is not in the list.
  bool GetItemRectInClient(const PUISelItem* item, RECT* rect);
  // Invalidates the cell without erasing.
  void InvalidateItem(int index);
  // Where an insertion at the client point goes.
  int InsertIndexFromPoint(int x, int y);
  // The union of the selected items' cells, in content coordinates.
  RECT GetSelectionBounds();
  int VisibleRows();
  int VisibleColumns();
  void SetScrollLock(int lock) { m_scrollLock = lock; }

  // Drop locations: 0 empty area (or no gap), 1 onto an item, 2 between two.
  enum DropKind : int32_t { kDropNowhere = 0, kDropOnto = 1, kDropBetween = 2 };
  // The items either side of the gap at a client point; 0x40002 for an empty list.
  Status GetDropNeighbours(HWND window, int x, int y, PUISelItem** before, PUISelItem** after);
  virtual Status LocateDrop(int x, int y);

  // Dropping onto a grid. x and y are client points of this grid; mode's low
  // word is 0 for a drop at once, 1 for one through a menu.
  virtual void UpdateDropTarget(HWND target, int x, int y, uint32_t keys, BOOL leaving);
  virtual BOOL IsDropTargetWindow(HWND window);
  virtual BOOL ShowsDragImage(HWND window);
  virtual Status OnDropCommand(DragSource* source, int x, int y, uint32_t keys, int mode,
                               const DragPayloads& payloads, UINT command);
  virtual void UpdateDropMenuStates(DragSource* source, int x, int y, uint32_t keys, int mode,
                                    const DragPayloads& payloads, HMENU menu);
  // 1 enabled, 0 disabled, 0x80000000 not handled.
  virtual int32_t GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                                      const DragPayloads& payloads);
  virtual Status InsertValues(DragSource* source, int x, int y, uint32_t keys, int mode,
                              const DragPayloads& payloads, BOOL move, int index);
  virtual Status ReplaceValues(DragSource* source, int x, int y, uint32_t keys, int mode,
                               const DragPayloads& payloads, int index);
  // The lists compare the source and the payload kind with their own.
  virtual BOOL IsDropFromSelf(DragSource* source, int mode);
  HIMAGELIST DragImage() const { return m_dragImage; }
  PUISelItem* DropMarkA() const { return m_dropMarkA; }
  PUISelItem* DropMarkB() const { return m_dropMarkB; }
  int32_t DropKindNow() const { return m_dropKind; }
  PUISelItem* DropItem() const { return m_dropItem; }
  PUISelItem* DropBefore() const { return m_dropBefore; }
  PUISelItem* DropAfter() const { return m_dropAfter; }

  // PUISel's geometry, supplied by the grid.
  PUISelItem* HitItem(HWND window, int x, int y, bool nearest) override;
  bool GetItemRect(const PUISelItem* item, RECT* rect) override;
  PUISelItem* NextItem(const PUISelItem* item, UINT key) override;
  RECT ScrollIntoView(const PUISelItem* item, bool force, bool centre) override;
  void ScrollToKeep(const PUISelItem* item, const RECT& rect) override;
  void Layout(int clientWidth, int clientHeight) override;
  BOOL BeginBand(HWND window, int x, int y) override;
  void EndBand(HWND window) override;
  void SelectInRect(HWND window, int x1, int y1, int x2, int y2) override;
  POINT ClientToContent(int x, int y, int direction) override;
  BOOL OnKeyOther(UINT key, LPARAM flags) override;

  // Auto-scrolling along the grid's scroll axis.
  BOOL OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) override;
  BOOL WantsAutoScroll(HWND window, int x, int y, uint32_t keys) override;
  POINT ScrollBy(HWND window, int dx, int dy, uint32_t keys, int pressX, int pressY) override;
  void EndAutoScroll(HWND window, int x, int y, uint32_t keys) override;

  // The context menus: 28316 over items and after a band, 28315 on empty space.
  BOOL PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) override;
  int32_t GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) override;
  BOOL OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) override;

  void ForgetItem(const PUISelItem* item) override;

  Status BeginItemDrag(HWND window, int x, int y, uint32_t keys) override;
  void ItemDragMove(HWND window, int x, int y, uint32_t keys) override;
  void EndItemDrag(HWND window, int x, int y, uint32_t keys) override;

 protected:
  // A list whose cells follow its client size sets margins and cells here.
  GridGeometry& EditGeometry() { return m_geometry; }
  // Sets the bar and scrolls the content by the move.
  void MoveBar(ScrollBarState& bar, int position);

 private:
  POINT ScrollPosition();
  RECT ClientCell(int index);
  void FillBackground(HDC dc, const RECT& area, COLORREF color) const;
  // The drop-mark state an item is painted with.
  int PaintStateOf(const PUISelItem* item) const;
  void DrawFocusMark(HDC dc, const PUISelItem* item, const RECT& cell, const RECT& itemRect);
  bool ScrollsVertically() const;
  bool ShowsOwnDragImage() const { return m_dragImage && m_dragWindow == GetHandle(); }
  ScrollBarState& AutoScrollBar();
  // The XOR band and the drag image come off the screen while the view moves.
  void HideOverlays(HWND window);
  // The selected items' image and mask, clipped around the press point.
  Status BuildDragImage(HWND window);
  void BeginDragImage(HWND target, POINT client);
  void ClearDropMarks();
  // Delete, Cut and Copy, alike from the context menu and from WM_COMMAND.
  bool RunSelectionCommand(HWND window, UINT command);
  // The landed items become the selection, the first the focus.
  void SelectLanded(const std::vector<PUISelItem*>& landed);
  void ShowOverlays(HWND window);

  GridGeometry m_geometry;
  int m_autoScrollBase = 0;
  int m_autoScrollPosition = 0;
  int m_pressScrollPosition = 0;
  int m_layoutDepth = 0;
  HFONT m_font{};
  RECT m_savedBounds{};
  int m_scrollLock = 0;
  HIMAGELIST m_dragImage{};
  HWND m_dragWindow{};
  POINT m_hotSpot{};
  PUISelItem* m_dropMarkA = nullptr;
  PUISelItem* m_dropMarkB = nullptr;
  int32_t m_dropKind = kDropNowhere;
  PUISelItem* m_dropItem = nullptr;
  PUISelItem* m_dropBefore = nullptr;
  PUISelItem* m_dropAfter = nullptr;
};
