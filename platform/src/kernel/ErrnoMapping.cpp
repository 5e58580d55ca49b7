/*
 * Translates errno values into Windows error numbers and stores them as the last error. Calls on a
 * path take an extra look at the file system, because ENOENT alone does not tell whether the file
 * or a folder before it is missing.
 */
#include "kernel/ErrnoMapping.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/kernel.h"

namespace platform {

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    default: return ERROR_GEN_FAILURE;
  }
}

void SetLastErrorFromErrno() { SetLastError(ErrorFromErrno(errno)); }

}  // namespace platform

namespace platform {

void SetLastErrorForPath(const char* path) {
  // Saved first, because the string and stat calls below may change errno.
  int error = errno;
  if (error == ENOENT) {
    std::string folder(path);
    size_t slash = folder.find_last_of('/');
    // Cuts off the last part of the path: "a.txt" gives ".", "/a.txt" gives "/", and
    // "/data/x/a.txt" gives "/data/x".
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    struct stat info {};
    bool folderThere = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    SetLastError(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return;
  }
  SetLastError(ErrorFromErrno(error));
}

}  // namespace platform
