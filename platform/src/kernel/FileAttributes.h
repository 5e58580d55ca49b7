// FILE_ATTRIBUTE_ bits of a file from its status: folders, files the user
// cannot write (read-only), and dot names (hidden).
#pragma once

#include <sys/stat.h>

#include <string_view>

#include "platform/types.h"

namespace platform {

DWORD FileAttributesOf(const struct stat& info, std::string_view name);

}  // namespace platform
