// One handle per image resource for the images loaded with LR_SHARED and
// for the icons and cursors of LoadIconA and LoadCursorA. The process keeps
// them: destroying or deleting one does nothing.
#pragma once

#include <functional>

#include "platform/resources.h"

namespace platform {

// The image of the resource, size and flags, loaded with `load` the first
// time. Loads that fail are not kept.
HANDLE SharedImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags,
                   const std::function<HANDLE()>& load);

}  // namespace platform
