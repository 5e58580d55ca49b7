// The platform's colour dialog on one colour, sharing the process's sixteen
// custom colours with every other colour dialog.
#pragma once

#include "framework/core/dialogs/Dialog.h"
#include "imaging/pixels/ColorValue.h"

class ChooseColorDlg : public Dialog {
 public:
  explicit ChooseColorDlg(const ColorValue& color) : m_color(color) {}

  // The template id is not used: the platform draws the dialog. A null
  // owner is the main frame's window. IDOK (the colour is then the chosen
  // one, opaque) or IDCANCEL (the colour is kept).
  INT_PTR DoModal(UINT templateId, HWND owner) override;

  const ColorValue& GetColor() const { return m_color; }

 private:
  ColorValue m_color;
};
