// The error number a failed POSIX call stands for.
#pragma once

#include "platform/types.h"

namespace platform {

DWORD ErrorFromErrno(int error);
// Sets the thread's last error from errno.
void SetLastErrorFromErrno();
// As SetLastErrorFromErrno for a call on a path: a missing file is
// ERROR_FILE_NOT_FOUND, a missing folder on the way ERROR_PATH_NOT_FOUND.
void SetLastErrorForPath(const char* path);

}  // namespace platform
