#include "framework/core/help/HelpRequests.h"

namespace {
HelpCalls g_calls{};
}

void SetHelpCalls(const HelpCalls& calls) { g_calls = calls; }

const HelpCalls& GetHelpCalls() { return g_calls; }
