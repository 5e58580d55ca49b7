/*
 * Holds the process-wide table of shell callbacks; until one is set, its entries are null and
 * notices are dropped.
 */
#include "framework/core/shell/ShellCalls.h"

namespace {
ShellCalls g_calls{};
}

void SetShellCalls(const ShellCalls& calls) { g_calls = calls; }

const ShellCalls& GetShellCalls() { return g_calls; }

void NotifyAssociationsChanged() {
  if (g_calls.changeNotify != nullptr) g_calls.changeNotify(kShellAssociationsChanged, kShellNoticeIdList, nullptr, nullptr);
}
