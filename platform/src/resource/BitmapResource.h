// Bitmap resources as LoadBitmapA and LoadImageA make them.
#pragma once

#include "platform/resources.h"

namespace platform {

// Null when the module has no such bitmap or it cannot be read.
HBITMAP LoadBitmapResource(HMODULE module, LPCSTR name, int cx, int cy, UINT flags);

}  // namespace platform
