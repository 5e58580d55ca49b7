// How help reaches the platform's HTML Help and reads a module's product
// version. Both start as the platform's own calls; tests put recorders in
// their place.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/htmlhelp.h"
#include "platform/types.h"

struct HelpCalls {
  HWND (*htmlHelp)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
  // The "ProductVersion" text of the module's first language and code page.
  bool (*productVersion)(LPCSTR module, String& text);
};

// The "ProductVersion" text of the module's version resource.
bool ReadProductVersion(LPCSTR module, String& text);

void SetHelpCalls(const HelpCalls& calls);
const HelpCalls& GetHelpCalls();
