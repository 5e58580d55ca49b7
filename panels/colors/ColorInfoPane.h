// The small pane under the colour pickers and the palette: a well with the
// colour under the pointer or in focus, a line with its channel values, and
// a menu button with the panel's tools and options.
#pragma once

#include "framework/controls/buttons/MenuButton.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

// Sets the control's text only when it differs, so it does not flicker.
void SetDlgItemTextIfChanged(HWND dialog, int controlId, const char* text);

class ColorInfoPane : public Dialog {
 public:
  static constexpr UINT kTemplate = 164;
  static constexpr UINT kWell = 1150;
  static constexpr UINT kMenuButton = 1315;
  static constexpr UINT kText = 5237;
  static constexpr UINT kTooltip = 5441;

  // The menu the button opens and the bitmap on its face.
  ColorInfoPane(UINT menuId, UINT bitmapId) : m_menuId(menuId), m_bitmapId(bitmapId) {}

  Status Create(HWND parent, UINT controlId) { return CreateModeless(kTemplate, parent, controlId); }
  // Null: no colour.
  void SetColor(const ColorValue* color);
  CtlSwatch& Well() { return m_well; }
  // The text line shows the colour in the display type and format.
  void UpdateText();

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:

  UINT m_menuId;
  UINT m_bitmapId;
  CtlSwatch m_well;
  MenuButton m_button;
};
