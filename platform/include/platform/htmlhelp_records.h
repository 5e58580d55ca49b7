// The commands and records of HTML Help, shared by the loader and the help
// control module that answers them.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// Opens the help file's index page.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
// data an HH_POPUP*: shows its text, or the help file's popup text of its
// id, at its point; answers the popup window.
constexpr UINT HH_DISPLAY_TEXT_POPUP = 0x000E;
// data a topic id: opens its page, or the index for an id without one.
constexpr UINT HH_HELP_CONTEXT = 0x000F;
// Closes every popup.
constexpr UINT HH_CLOSE_ALL = 0x0012;

struct HH_POPUP {
  int cbStruct;  // sizeof(HH_POPUP)
  HINSTANCE hinst;
  UINT idString;
  LPCSTR pszText;          // null: the help file's popup text of idString
  POINT pt;                // on the screen: the popup's top centre
  COLORREF clrForeground;  // -1 for the default
  COLORREF clrBackground;
  RECT rcMargins;  // -1 each for the default
  LPCSTR pszFont;
};
static_assert(offsetof(HH_POPUP, pszFont) + sizeof(LPCSTR) == sizeof(HH_POPUP));

// The help control's entry, exported as "HtmlHelpA".
using HTMLHELPPROC = HWND(WINAPI*)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
