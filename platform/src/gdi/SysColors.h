// The classic system colour scheme, shared by GetSysColor and the window
// manager's drawing of frames, captions and controls.
#pragma once

#include "platform/types.h"

namespace platform {

constexpr int kSysColorCount = 31;

// 0 for an index outside the scheme.
COLORREF ClassicSysColor(int index);

}  // namespace platform
