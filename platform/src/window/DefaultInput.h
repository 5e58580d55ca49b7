// DefWindowProcA's handling of input: hit testing the classic frame, mouse
// activation and cursors passed up to parents, clicks on the frame, and
// the system commands they lead to.
#pragma once

#include "platform/window.h"

namespace platform {

class DefaultInput {
 public:
  static LRESULT HitTest(HWND window, POINT screen);
  static LRESULT MouseActivate(HWND window, WPARAM wParam, LPARAM lParam);
  static LRESULT SetCursor(HWND window, WPARAM wParam, LPARAM lParam);
  static LRESULT NonClientButtonDown(HWND window, WPARAM hit, LPARAM lParam);
  static LRESULT NonClientDoubleClick(HWND window, WPARAM hit, LPARAM lParam);
  static LRESULT SysCommand(HWND window, WPARAM command, LPARAM lParam);
  static LRESULT SysKeyDown(HWND window, WPARAM key, LPARAM lParam);
  static LRESULT SysKeyUp(HWND window, WPARAM key);
  // Alt with a character: SC_KEYMENU with the character.
  static LRESULT SysChar(HWND window, WPARAM character, LPARAM lParam);
  // SC_KEYMENU: the menu bar of the window, or of the first ancestor that
  // has one, opened from the keyboard; Alt and Space open the top-level
  // window's system menu.
  static void KeyMenu(HWND window, LPARAM key);
  // The modal move or size loop of SC_MOVE and SC_SIZE: the window follows
  // the mouse until the button comes up, with WM_ENTERSIZEMOVE, WM_SIZING
  // and WM_EXITSIZEMOVE around and between. pressedAt is the screen
  // position of the press, 0 for the cursor position now.
  static void MoveOrSize(HWND window, WPARAM command, LPARAM pressedAt);
};

}  // namespace platform
