// The colours a window answers when a control asks with WM_CTLCOLOR*: the
// system's own for each kind of control.
#pragma once

#include "platform/window.h"

namespace platform {

class ControlColors {
 public:
  // Sets the text and background colours on the control's DC and answers
  // the brush to fill with.
  static LRESULT Default(UINT message, HDC dc);
  // What a control paints with: its parent's answer to the question, or the
  // default when the parent has none.
  static HBRUSH Ask(HWND control, UINT message, HDC dc);
};

}  // namespace platform
