// Which family a message belongs to, as loops that sort their input ask.
#pragma once

#include "platform/messages.h"

namespace platform {

// A client or non-client mouse message.
inline bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace platform
