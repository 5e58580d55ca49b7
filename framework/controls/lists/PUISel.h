// The selection engine of the item controls: mouse rules for click, Ctrl- and
// Shift-click, dragging items and the rubber band, keyboard navigation and
// the delayed rename. It draws nothing; geometry and content operations are
// supplied by the control that mixes it in.
#pragma once

#include <cstdint>

#include "framework/controls/dragging/DragSource.h"
#include "framework/controls/input/MouseTracker.h"
#include "framework/controls/lists/ItemSelection.h"
#include "framework/controls/small/ToolTipCtl.h"
#include "framework/core/base/String.h"
#include "framework/core/menus/Menu.h"
#include "framework/core/menus/MenuWalker.h"
#include "platform/notify.h"

class PUISel : public MouseTracker, public MenuStateProvider {
 public:
  enum Hit : int32_t { kHitNoItem = 0, kHitItem = 1, kHitOutside = 2, kHitOutsideNoButton = 3, kHitSelected = 257 };
  enum Options : uint32_t { kTipsAnywhere = 0x100, kTipsOverItems = 0x200, kOwnerDrawnTips = 0x400, kKeepOneSelected = 0x800 };
  enum DragMode : uint32_t { kNoDrag = 0, kBand = 1, kItemDrag = 2 };
  // Causes of OnFocusChanged besides the mouse message.
  static constexpr UINT kByKeyboard = 0x100;
  static constexpr UINT kByDragStart = 0x200;
  static constexpr UINT_PTR kRenameTimer = 1000;

  PUISel();

  Status Attach(HWND window, DWORD style, DWORD exStyle);
  // Nonzero when consumed.
  BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  ItemSelection& Items() { return m_items; }
  uint32_t DragModeNow() const { return m_state >> 16; }
  bool HasFocus() const { return m_hasFocus != 0; }

  int32_t HitTest(HWND window, int x, int y) override;
  HCURSOR CursorForHit(HWND window, int32_t hit) override;
  BOOL OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) override;

  virtual PUISelItem* HitItem(HWND window, int x, int y, bool nearest);
  // Nonzero when the item is found.
  virtual bool GetItemRect(const PUISelItem* item, RECT* rect);
  virtual bool SetFocusItem(PUISelItem* item, bool keepAnchor);
  virtual void OnFocusChanged(PUISelItem* item, UINT cause);
  virtual void OnSelectedItemPressed(PUISelItem* item, UINT message);
  virtual Status SelectRange(const PUISelItem* from, const PUISelItem* to);
  virtual PUISelItem* NextItem(const PUISelItem* item, UINT key);
  virtual RECT ScrollIntoView(const PUISelItem* item, bool force, bool centre);
  virtual void ScrollToKeep(const PUISelItem* item, const RECT& rect);
  virtual BOOL CanDelete();
  virtual void DeleteSelected();
  virtual void BeginEdit();
  virtual void EndEdit();
  virtual Status DeleteItem(PUISelItem* item);
  virtual void OnItemDoubleClick(PUISelItem* item, UINT message);
  virtual void OnItemEnter(PUISelItem* item);
  virtual void ActivateItem(PUISelItem* item);
  virtual PUISelItem* CreateItemAt(int index);
  // Gives the item what a dragged payload entry carries.
  virtual Status SetItemValue(PUISelItem* item, DragPayload* value);
  // Index -1 means the end.
  virtual PUISelItem* NewItem(int index);
  virtual Status Copy();
  virtual Status Cut();
  virtual Status PasteAt(int index);
  virtual void Layout(int width, int height);
  virtual BOOL BeginBand(HWND window, int x, int y);
  virtual void DrawBand(HWND window, int x1, int y1, int x2, int y2);
  virtual void EndBand(HWND window);
  // Marks and appends to the band the items inside, in content coordinates.
  virtual void SelectInRect(HWND window, int x1, int y1, int x2, int y2);
  // Direction 1 maps client to content, 0 back.
  virtual POINT ClientToContent(int x, int y, int direction);
  virtual Status BeginItemDrag(HWND window, int x, int y, uint32_t keys);
  virtual void ItemDragMove(HWND window, int x, int y, uint32_t keys);
  virtual void EndItemDrag(HWND window, int x, int y, uint32_t keys);
  virtual void Drop(HWND window, int x, int y, uint32_t keys, int32_t hit, BOOL ask);
  virtual void BeginRename(PUISelItem* item);
  // Nonzero suppresses the context menu of a right click.
  virtual BOOL OnItemClick(PUISelItem* item, UINT message);
  virtual BOOL OnKeyOther(UINT key, LPARAM flags);
  // Nonzero when the menu is to be shown; the base sets every item's state
  // through GetCommandState and answers 0.
  virtual BOOL PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu);
  // Bit 0 enabled, bit 1 checked; 0x80000000 not handled.
  virtual int32_t GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode);
  virtual BOOL OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command);
  virtual BOOL OnContextMenuOutside(HWND window, int screenX, int screenY);
  // Nonzero when there is a text; x and y are the client point asked about.
  virtual BOOL GetTipText(PUISelItem* item, String* text, int x, int y);
  // The client rectangle the tip describes; nonzero.
  virtual BOOL PlaceTip(PUISelItem* item, int x, int y, RECT* rect);
  // Nonzero when it set the tip's size.
  virtual BOOL MeasureTip(PUISelItem* item, RECT* rect);
  // Positive when it drew the tip.
  virtual int DrawTip(PUISelItem* item, HDC dc, const RECT& rect, const String& text);

  int32_t QueryMenuState(uint32_t command, uint32_t queryFlags, LPARAM argument) override;

  void SelectAll(bool redraw);
  void SelectNone(bool redraw);
  void InvertSelection(bool redraw);
  void SelectPattern(int mode, int take, int skip);
  // A new item before the given one (at the end without one) becomes the
  // only selected item and the focus.
  void InsertNew(HWND window, PUISelItem* item);
  void DeleteSelection(HWND window);
  void PasteAtItem(HWND window, PUISelItem* item);
  void ActivateFocus(HWND window);
  void RemoveSelectedItems(bool destroy);
  void UpdateLayout();
  // Lays out and invalidates the window.
  void Relayout();
  // Destroys every item and forgets every pointer kept to one; with redraw,
  // lays out and invalidates.
  void RemoveAll(bool redraw);
  void InvalidateArea(HWND window, bool updateNow, const RECT* rect);
  COLORREF GetItemBackColor(const PUISelItem* item);
  virtual COLORREF NormalBackColor();
  HWND GetToolTip() const { return m_tip.GetHandle(); }
  void DestroyToolTip();
  void StartRenameTimer(HWND window);
  void CancelRenameTimer(HWND window);

 protected:
  HWND m_window{};
  uint32_t m_options = 0;
  // Draws the band again after a repaint wiped it.
  void RedrawBandAfterPaint(HWND window);
  // An item is leaving the list: every pointer kept to it goes.
  virtual void ForgetItem(const PUISelItem* item);
  void ActivateTip(bool active);
  bool BandDrawn() const { return m_bandDrawn != 0; }
  // Draws the XOR band at its corners, putting it on or taking it off.
  void ToggleBand(HWND window);

 private:
  void RelayToTip(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnTipNotify(HWND window, NMHDR* header);
  POINT CursorInClient(HWND window) const;
  void OnPress(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit);
  void OnMove(HWND window, int x, int y, uint32_t keys);
  void OnRelease(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit);
  void ShowContextMenu(HWND window, LPARAM screenPoint);
  void OnDoubleClick(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit);
  BOOL OnKey(HWND window, UINT key, LPARAM flags);
  void MoveByKey(HWND window, UINT key, uint32_t modifiers);
  void UpdateBandSelection(HWND window);
  void SelectOnly(PUISelItem* item);
  // Tells of a moved focus, then lays out and redraws when asked.
  void AfterSelectionChange(bool redraw, bool focusMoved);
  void SetDragMode(uint32_t mode) { m_state = (m_state & 0xFFFFu) | (mode << 16); }
  bool InClient(HWND window, int x, int y) const;
  void Redraw(HWND window) { InvalidateArea(window, true, nullptr); }

  ItemSelection m_items;
  PUISelItem* m_underPoint = nullptr;
  PUISelItem* m_pressed = nullptr;
  uint32_t m_pressKeys = 0;
  int32_t m_hasFocus = 0;
  UINT_PTR m_renameTimer = 0;
  int32_t m_renamePending = 0;
  POINT m_pressContent{};
  POINT m_bandStart{};
  POINT m_bandEnd{};
  int32_t m_bandDrawn = 0;
  int32_t m_menuMode = 0;
  // Where the menu being prepared was asked for, for QueryMenuState.
  POINT m_menuPoint{};
  int32_t m_menuHit = 0;
  int32_t m_suppressRename = 1;
  RECT m_tipRect{};
  int32_t m_tipShown = 0;
  int32_t m_tipPopped = 0;
  ToolTipCtl m_tip;
  String m_tipText;
};
