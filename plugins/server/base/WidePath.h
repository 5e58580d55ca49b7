// The 8-bit form of a path a host hands over in UTF-16. A path whose UTF-8
// form does not fit is refused rather than cut: a cut path may name another
// file, which an export would then create or overwrite.
#pragma once

#include <string>

#include "platform/types.h"

// False for a null path or one that does not fit into maxBytes with its terminator.
bool PathFromWide(const WCHAR* wide, size_t maxBytes, std::string& path);
