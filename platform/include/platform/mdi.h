// Multiple-document windows: a frame, its "MDIClient" child, and the
// document windows inside the client with the frame's Window menu listing
// them.
#pragma once

#include "platform/menus.h"
#include "platform/types.h"
#include "platform/window.h"

// The creation parameter of an "MDIClient" window. Child ids, and the ids of
// their Window menu items, run from idFirstChild on.
struct CLIENTCREATESTRUCT {
  HANDLE hWindowMenu;
  UINT idFirstChild;
};
using LPCLIENTCREATESTRUCT = CLIENTCREATESTRUCT*;

// WM_MDICREATE's lParam; a child's CREATESTRUCT lpCreateParams points at it.
struct MDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;  // the module instance of the child's class
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};
using LPMDICREATESTRUCTA = MDICREATESTRUCTA*;

// Messages to the client. Those naming a child take its handle in wParam.
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
// To the client: activate wParam. To the children losing and gaining
// activation: wParam the one losing it, lParam the one gaining it.
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
// wParam the child to move on from (0: the active one); lParam 0 for the
// next child, nonzero for the previous.
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
// Answers the active child; lParam, when given, is a BOOL* told whether it
// is maximized.
constexpr UINT WM_MDIGETACTIVE = 0x0229;
// wParam the new frame menu, lParam the new Window menu (0 keeps either);
// answers the old frame menu.
constexpr UINT WM_MDISETMENU = 0x0230;

constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;

// The system commands of a child's Window menu keys.
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;

// The frame's default procedure: the client's Window menu commands, the
// commands of a maximized child's buttons in the menu bar, focus to the
// client; the rest as DefWindowProcA.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default procedure: closing, activation, its maximized state in
// the frame's menu bar and its title in the Window menu.
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 and Ctrl+Shift+F6 move to the
// next and previous one; TRUE when the key was one of them.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
