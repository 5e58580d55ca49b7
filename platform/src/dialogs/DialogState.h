// What the dialog manager keeps for each dialog window, held in the private
// part of the dialog's extra bytes.
#pragma once

#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace platform {

struct DialogState {
  HFONT font;
  bool ownsFont = false;
  // The dialog font's average character width and height in pixels.
  SIZE baseUnits{};
  WORD defaultId = IDOK;
  bool ended = false;
  INT_PTR result = 0;
  // The control that had the focus when the dialog was last deactivated.
  HWND savedFocus;

  // Null for a window that is not a dialog of this manager.
  static DialogState* Of(HWND dialog);
  static void Attach(HWND dialog, DialogState* state);
};

// The dialog class, registered on first use.
void RegisterDialogClass();

// The average character width and the height of a font (the system font
// when null) on the screen.
SIZE FontBaseUnits(HFONT font);

}  // namespace platform
