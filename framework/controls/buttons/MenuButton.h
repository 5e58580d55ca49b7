// An owner-painted push button that opens a popup menu when pressed: a menu
// of choices from a table (the button shows the current choice's short
// name) or a menu resource whose commands go to the parent. Style bit 0 is
// the flat, hot-tracking look, bit 1 text only, bit 2 shortcuts in the menu.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/controls/small/ToolTipCtl.h"
#include "framework/core/base/String.h"
#include "framework/core/menus/Menu.h"
#include "framework/core/windows/Window.h"

class ShortcutKeys;

struct MenuButtonChoice {
  uint32_t shortTextId;
  uint32_t longTextId;
  int32_t code;
};
static_assert(sizeof(MenuButtonChoice) == 12);

// Asked of the parent for every command of a resource menu before it opens
// (wParam the command): below 0 unchanged, else bit 0 enabled, bit 1 checked.
constexpr UINT MsgMenuButtonCommandState = 2126;
// Posted by the button to itself once its menu closed.
constexpr UINT MsgMenuButtonMenuClosed = 2048;

class MenuButton : public Window {
 public:
  static constexpr DWORD kStyleFlat = 0x1;
  static constexpr DWORD kStyleTextOnly = 0x2;
  static constexpr DWORD kStyleShortcuts = 0x4;
  static constexpr UINT kArrowBitmap = 28292;
  static constexpr UINT kDisabledArrowBitmap = 28302;
  static constexpr UINT kSelectionChanged = static_cast<UINT>(-1);
  enum VisualState { kNormal = 0, kHot = 1, kPressed = 2 };

  ~MenuButton() override;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(HWND parent, const char* text, DWORD style, int x, int y, int width, int height, UINT controlId);
  Status CreateInPlace(HWND dialog, UINT controlId, DWORD style);
  // A count below 1 gives an empty table; 0x20002 when the copy cannot be made.
  Status SetItems(const MenuButtonChoice* rows, int count);
  Status LoadMenu(UINT menuId);
  // An index outside the table is refused.
  void SetCurSel(int index);
  int GetCurSel() const { return m_current; }
  // Non-null: the button shows no text.
  void SetIndeterminate(const void* marker, BOOL repaint);
  void SetImage(UINT bitmapId, BOOL repaint);
  void SetTooltip(const char* text);
  // The shortcut table the resource menu is annotated from (style bit 2).
  void SetShortcuts(ShortcutKeys* shortcuts) { m_shortcuts = shortcuts; }
  int GetVisualState() const { return m_visual; }
  // Read-only: the choice shows as enabled but the menu does not open.
  void SetReadOnly(BOOL readOnly, BOOL redraw);
  bool IsReadOnly() const { return m_readOnly != 0; }

 private:
  void LoadArrows();
  void FreeArrows();
  void Repaint();
  void RegisterTool();
  void ShowMenu(HWND window);
  void UpdateCommandStates(HMENU menu);
  String CurrentText() const;
  void Paint(HWND window);
  void PaintContent(HDC dc, const RECT& inner, int shift, const String& text);

  HFONT m_font{};
  HBITMAP m_arrow{};
  HBITMAP m_disabledArrow{};
  HBITMAP m_image{};
  int m_imageWidth = 0, m_imageHeight = 0;
  std::unique_ptr<MenuButtonChoice[]> m_choices;
  int m_choiceCount = 0;
  int m_current = 0;
  uint32_t m_readOnly = 0;
  int m_visual = kNormal;
  uint32_t m_menuOpen = 0;
  uint32_t m_enabled = 1;
  const void* m_indeterminate = nullptr;
  int m_source = 0;
  Menu m_menu;
  ToolTipCtl m_tooltip;
  String m_tooltipText;
  ShortcutKeys* m_shortcuts = nullptr;
};
