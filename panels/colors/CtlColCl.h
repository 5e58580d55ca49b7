// The picture-based colour picker of the Color Chooser panel: the colour
// cylinder (a 256 x 256 map in one of six layouts, stretched over the
// control) or the shade picker (shades and tints of the colour last picked,
// with transparency). Clicks and drags pick the colour under a marker and
// report it to the owner; the release applies it by the mouse bindings; a
// drag far outside drags the colour out. It accepts no drops.
#pragma once

#include <cstdint>

#include "framework/controls/caret/CaretMark.h"
#include "framework/core/windows/Window.h"
#include "imaging/pixels/ColorValue.h"
#include "panels/colors/PickerImages.h"
#include "views/dragdrop/DropSources.h"

class CtlColCl;

// Told of every pick: the colour (null when the pointer left the control)
// and whether the marker moved inside the client area.
class ColorPickOwner {
 public:
  virtual void OnColorPicked(CtlColCl& picker, const ColorValue* color, bool moved) = 0;

 protected:
  ~ColorPickOwner() = default;
};

class CtlColCl : public Window, public DropColorSource {
 public:
  static constexpr char kClassName[] = "Pavix.Tools.ColorCylinder";
  static constexpr UINT kPickCursor = 1133;
  static constexpr UINT kContextMenu = 221;

  static Status RegisterClass();
  static Status UnregisterClass();

  // isCylinder 1: the colour cylinder; 0: the shade picker.
  explicit CtlColCl(bool isCylinder);

  Status Create(Window* parent, DWORD style, int x, int y, int width, int height, ColorPickOwner* owner, UINT id);
  void SetMode(uint32_t mode, bool rotated);
  void SetLowerMode(uint32_t mode);
  void SetColor(const ColorValue& color, bool force);
  BOOL RunCommand(UINT command);
  // Bit 0 enabled, bit 1 checked.
  int32_t GetCommandState(UINT command);
  // The type-8 colour under a client point; false while the client area is empty.
  bool ColorAt(POINT client, ColorValue* color);

  bool IsCylinder() const { return m_isCylinder; }
  POINT MarkerPos() const { return m_marker; }
  const ColorValue& BaseColor() const { return m_base; }
  const PickerImage& DisplayImage() const { return m_display; }

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Where the pointer is: 0 in the client area, 1 in the dead area, 2 beyond.
  int Zone(POINT client) const;
  RECT Client() const;
  void RenderShades(int width, int height);
  void MoveMarker(POINT point);
  void Tell(const ColorValue* color, bool moved);
  void TellAt(POINT point, bool moved);
  void OnButtonDown(POINT point, UINT message);
  void OnDrag(POINT point, uint32_t keys);
  void OnButtonUp(POINT point, UINT message);
  void OnDoubleClick(POINT point, UINT message);
  void ApplyBinding(UINT upMessage, ColorValue color, bool askFirst);
  void ShowContextMenu(POINT point);
  void DragOut(UINT message);
  HCURSOR CursorNow();

  bool m_isCylinder;
  ColorValue m_base;
  PickerImage m_raw;
  PickerImage m_display;
  ColorPickOwner* m_owner = nullptr;
  CaretMark m_mark;
  POINT m_marker{};
  POINT m_anchor{};
  UINT m_button = 0;
  bool m_beyond = false;
  bool m_tracking = false;
  uint32_t m_picking = 0;
  uint32_t m_menuOpen = 0;
};
