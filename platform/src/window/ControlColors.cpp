/*
 * Chooses the colours and brush a control paints with. Ask puts the question to the parent and
 * turns to Default, which uses system colours, when there is no parent or it answers 0.
 */
#include "window/ControlColors.h"

#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace platform {

LRESULT ControlColors::Default(UINT message, HDC dc) {
  int background;
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      background = COLOR_WINDOW;
      break;
    case WM_CTLCOLORSCROLLBAR:
      background = COLOR_SCROLLBAR;
      break;
    default:
      background = COLOR_3DFACE;
      break;
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(background));
  return static_cast<LRESULT>(GetSysColorBrush(background).raw());
}

HBRUSH ControlColors::Ask(HWND control, UINT message, HDC dc) {
  HWND parent = GetParent(control);
  LRESULT answer = parent ? SendMessageA(parent, message, static_cast<WPARAM>(dc.raw()),
                                         static_cast<LPARAM>(control.raw()))
                          : 0;
  // Any other answer is used as a brush handle, and the DC keeps the colours the parent set.
  if (answer == 0) answer = Default(message, dc);
  return HBRUSH{static_cast<uint32_t>(answer)};
}

}  // namespace platform
