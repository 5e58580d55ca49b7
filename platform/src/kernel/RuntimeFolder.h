// The per-user runtime folder for lock files and the local socket:
// $XDG_RUNTIME_DIR/corvane, or /tmp/corvane-<uid> when that is not set. The
// folder is made with mode 0700 and is accepted only when it is a real
// folder of this user that no one else can enter.
#pragma once

#include <string>

namespace platform {

// Empty with errno set when the folder cannot be made or is not safe.
std::string PerUserRuntimeFolder();

}  // namespace platform
