/*
 * Builds a new popup from the window's style bits on each call, lets MenuLoop track it, and
 * destroys it before the chosen command is sent, so no menu is kept between calls.
 */
#include "menus/SystemMenu.h"

#include "menus/MenuLoop.h"
#include "window/WindowFrame.h"

namespace platform {

void SystemMenu::Track(HWND window) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  if ((style & WS_SYSMENU) == 0) return;
  bool minimized = (style & WS_MINIMIZE) != 0;
  bool maximized = (style & WS_MAXIMIZE) != 0;
  auto state = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
  HMENU menu = CreatePopupMenu();
  // A maximized window with a thick frame and both boxes gets Restore, Minimize and Close enabled,
  // and Move, Size and Maximize grayed.
  AppendMenuA(menu, state(minimized || maximized), SC_RESTORE, "&Restore");
  AppendMenuA(menu, state(!maximized), SC_MOVE, "&Move");
  AppendMenuA(menu, state((style & WS_THICKFRAME) != 0 && !minimized && !maximized), SC_SIZE, "&Size");
  AppendMenuA(menu, state((style & WS_MINIMIZEBOX) != 0 && !minimized), SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(menu, state((style & WS_MAXIMIZEBOX) != 0 && !maximized), SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
  RECT frame;
  GetWindowRect(window, &frame);
  int border = WindowFrame::OuterBorderWidth(style, exStyle);
  int caption = WindowFrame::CaptionHeight(style, exStyle);
  // With the frame at 100, 50, a border of 4 and a caption of 18, the menu opens at 104, 72.
  MenuLoop::Choice choice = MenuLoop::TrackSystemMenu(menu, POINT{frame.left + border, frame.top + border + caption}, window);
  DestroyMenu(menu);
  // The window may have been destroyed while the menu was open.
  if (choice.chosen && IsWindow(window)) SendMessageA(window, WM_SYSCOMMAND, choice.command, 0);
}

}  // namespace platform
