// A surface written as an RGB PNG file. The file is replaced only once the
// whole image is on disk (written beside it, flushed, renamed over it).
#pragma once

#include "gdi/Surface.h"

namespace platform {

// 0, or the error code for SetLastError.
DWORD SaveSurfacePng(const Surface& surface, const char* path);

}  // namespace platform
