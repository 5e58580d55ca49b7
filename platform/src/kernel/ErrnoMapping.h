// The error number a failed POSIX call stands for.
#pragma once

#include "platform/types.h"

namespace platform {

DWORD ErrorFromErrno(int error);
// Sets the thread's last error from errno.
void SetLastErrorFromErrno();

}  // namespace platform
