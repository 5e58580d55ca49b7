// The shell's launch and change notice as the helpers here call them. The
// module plugs in the platform's ShellExecuteA and SHChangeNotify; tests plug
// in recorders. Without them nothing launches and nobody is told.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ShellCalls {
  // Answers ShellExecuteA's result as a number: above 32 on success.
  intptr_t (*execute)(HWND window, LPCSTR verb, LPCSTR target, LPCSTR parameters, LPCSTR folder, INT show);
  void (*changeNotify)(LONG eventId, UINT flags, const void* item1, const void* item2);
};

constexpr LONG kShellAssociationsChanged = 0x08000000;  // SHCNE_ASSOCCHANGED
constexpr UINT kShellNoticeIdList = 0;                   // SHCNF_IDLIST

void SetShellCalls(const ShellCalls& calls);
const ShellCalls& GetShellCalls();
// Tells the shell the file associations changed.
void NotifyAssociationsChanged();
