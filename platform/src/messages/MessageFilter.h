// Which messages a GetMessageA/PeekMessageA call asks for.
#pragma once

#include "platform/messages.h"

namespace platform {

struct MessageFilter {
  HWND window;  // null: any; HWND_THREAD_MESSAGES_ONLY: thread messages only
  UINT first;   // first and last 0: any message
  UINT last;

  bool MatchesMessage(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
  bool MatchesWindow(HWND target) const {
    if (window == HWND_THREAD_MESSAGES_ONLY) return target == nullptr;
    return window == nullptr || target == window;
  }
  bool Matches(HWND target, UINT message) const { return MatchesWindow(target) && MatchesMessage(message); }
};

}  // namespace platform
