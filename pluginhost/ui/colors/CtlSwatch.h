// The colour well: one colour painted over the alpha checkerboard, edited in
// the colour dialog on a double click, set from a context menu of ready
// colours, dragged out to other colour controls and changed by colours
// dropped on it.
#pragma once

#include <cstdint>

#include "framework/controls/small/ToolTipCtl.h"
#include "framework/core/windows/Window.h"
#include "imaging/pixels/ColorValue.h"
#include "views/dragdrop/DropSources.h"

// Notification codes of WM_NOTIFY (wParam 0; the sender is NMHDR::idFrom).
constexpr UINT kSwatchColorChanged = 0;
constexpr UINT kSwatchFocusGained = 1;
constexpr UINT kSwatchFocusLost = 2;

class CtlSwatch : public Window, public DropColorSource {
 public:
  static constexpr const char* kClassName = "Pavix.Tools.Swatch";
  // Focusable, with its own three-pixel frame.
  static constexpr DWORD kStyleFocusable = 0x0001;
  static constexpr UINT kContextMenuId = 136;
  static constexpr UINT kDropMenuId = 130;

  enum Mode : uint32_t { kModeColor = 0, kModeNone = 1, kModeMarked = 2 };

  static Status RegisterClass();
  static Status UnregisterClass();

  CtlSwatch();
  ~CtlSwatch() override;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  void OnDestroy() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height, Window* parent,
                UINT controlId);
  Status CreateInPlace(HWND dialog, UINT controlId, DWORD style, DWORD exStyle);

  void SetColor(const ColorValue& color, BOOL notify);
  // IDOK or IDCANCEL.
  INT_PTR EditColor();
  void SetMode(uint32_t mode, BOOL redraw);

  // The drop target's part: a left-button drop replaces the colour, the drop
  // menu (130) combines it. Only the first dropped colour counts.
  int DropLeft(const ColorValue& dropped);
  int FillDropMenu(HMENU menu);
  int DropCommand(UINT command, const ColorValue& dropped);
  int Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) override;
  void BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                     HMENU menu) override;
  int DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads, HMENU menu,
                      UINT command) override;

  const ColorValue& GetColor() const { return m_color; }
  uint32_t GetMode() const { return m_mode; }
  uint32_t active = 0;

 private:
  Status CreateWindow(const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND parent,
                      UINT controlId);
  bool IsFocusable() const;
  void Notify(UINT code);
  void UpdateTip();
  void Paint(HDC dc, const RECT& client) const;
  LRESULT OnNcCalcSize(HWND window, WPARAM wParam, LPARAM lParam);
  void OnNcPaint(HWND window) const;
  LRESULT OnMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Drags a copy of the colour to the window under the client point.
  void DragOut(HWND window, POINT point, bool right);
  void ShowContextMenu(HWND window, POINT screen);
  void RunMenuCommand(UINT command);

  ColorValue m_color;
  uint32_t m_held = 0;
  uint32_t m_hasFocus = 0;
  uint32_t m_mode = kModeColor;
  ToolTipCtl m_tip;
};
