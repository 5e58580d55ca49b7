// What help asks of the platform's HTML Help, in its own commands and popup
// record, and how it reads a module's product version. The module plugs in
// HtmlHelpA and a version reader; tests plug in recorders.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/types.h"

constexpr UINT kHelpDisplayTopic = 0x0000;      // HH_DISPLAY_TOPIC
constexpr UINT kHelpDisplayTextPopup = 0x000E;  // HH_DISPLAY_TEXT_POPUP
constexpr UINT kHelpContext = 0x000F;           // HH_HELP_CONTEXT
constexpr UINT kHelpCloseAll = 0x0012;          // HH_CLOSE_ALL

// The layout of HH_POPUP; cbStruct holds our own size.
struct HelpPopupRecord {
  int cbStruct;
  HINSTANCE hinst;
  UINT idString;
  LPCSTR pszText;
  POINT pt;
  COLORREF clrForeground;
  COLORREF clrBackground;
  RECT rcMargins;
  LPCSTR pszFont;
};

struct HelpCalls {
  HWND (*htmlHelp)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
  // The "ProductVersion" text of the module's first language and code page.
  bool (*productVersion)(LPCSTR module, String& text);
};

void SetHelpCalls(const HelpCalls& calls);
const HelpCalls& GetHelpCalls();
