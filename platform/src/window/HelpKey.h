// F1: TranslateMessage turns the key into a help request for the window
// with the focus, which DefWindowProcA makes a WM_HELP of; WM_HELP nobody
// answers climbs to the parent or owner.
#pragma once

#include "platform/window.h"

namespace platform {

class HelpKey {
 public:
  // Posted in front of the queue for F1, as characters are for other keys.
  static constexpr UINT kHelpKeyMessage = 0x004D;
  static bool IsHelpKey(const MSG& msg);
  // WM_HELP with a HELPINFO of the window at the cursor position.
  static LRESULT RequestHelp(HWND window);
  static LRESULT PassOn(HWND window, WPARAM wParam, LPARAM lParam);
};

}  // namespace platform
