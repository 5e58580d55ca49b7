// The Color Chooser panel: the colour cylinder above the shade picker, split
// by a movable bar, and the information pane with the colour under the
// pointer. The shade picker follows the current colour.
#pragma once

#include "framework/controls/splitter/SplitterMouse.h"
#include "framework/core/dialogs/Dialog.h"
#include "framework/core/mdi/Splitter.h"
#include "imaging/document/CurrentColors.h"
#include "panels/colors/ColorInfoPane.h"
#include "panels/colors/CtlColCl.h"
#include "panels/dock/DockPanel.h"

// The child dialog that creates both pickers in the places its template marks and lays them out
// around the bar.
class ColorChooserCylinders : public Dialog {
 public:
  static constexpr UINT kTemplate = 165;
  static constexpr UINT kUpper = 1063;
  static constexpr UINT kLower = 1184;

  explicit ColorChooserCylinders(ColorPickOwner& owner);

  CtlColCl& Upper() { return m_upper; }
  CtlColCl& Lower() { return m_lower; }
  Splitter& Split() { return m_splitter; }
  void Relayout();

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Handed to both pickers when WM_INITDIALOG creates them, so it must outlive their windows.
  ColorPickOwner& m_owner;
  CtlColCl m_upper{true};
  CtlColCl m_lower{false};
  Splitter m_splitter;
  // Built from m_splitter, so it has to be declared after it.
  SplitterMouse m_splitterMouse;
};

// Links the pickers to the rest of the program: it hears of current colour changes as
// CurColorListener and of picks as ColorPickOwner.
class ColorChooserPanel : public DockPanel, public CurColorListener, public ColorPickOwner {
 public:
  static constexpr UINT kTemplate = 103;
  static constexpr int32_t kIcon = 129;
  static constexpr UINT kCylindersPlaceholder = 5238;
  static constexpr UINT kInfoPlaceholder = 5239;
  static constexpr UINT kOptionsMenu = 218;
  static constexpr UINT kOptionsBitmap = 178;

  // The panel is still being built when it passes itself on; the constructor of the cylinders just
  // keeps the reference.
  ColorChooserPanel() : DockPanel(kIcon), m_cylinders(*this), m_info(kOptionsMenu, kOptionsBitmap) {}

  ColorChooserCylinders& Cylinders() { return m_cylinders; }
  ColorInfoPane& Info() { return m_info; }
  // Repaints the picture from the present base and shade mode; to change those, use SetColor or
  // SetLowerMode.
  void RedrawLowerPicker() { InvalidateRect(m_cylinders.Lower().GetHandle(), nullptr, FALSE); }

  void OnCurrentColorChanged(const ColorValue& color, uint32_t which) override;
  void OnColorPicked(CtlColCl& picker, const ColorValue* color, bool moved) override;

  BOOL OnInitDialog() override;
  void SaveState() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  ColorChooserCylinders m_cylinders;
  ColorInfoPane m_info;
};
