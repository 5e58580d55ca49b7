#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "kernel/ErrnoMapping.h"
#include "kernel/FileAttributes.h"
#include "platform/kernel.h"

namespace {
constexpr mode_t kNewFolderMode = 0777;

bool NamesGiven(std::initializer_list<LPCSTR> names) {
  for (LPCSTR name : names) {
    if (name == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    if (name[0] == '\0') {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
  }
  return true;
}

BOOL FailForPath(LPCSTR path) {
  platform::SetLastErrorForPath(path);
  return FALSE;
}

}  // namespace

BOOL DeleteFileA(LPCSTR name) {
  if (!NamesGiven({name})) return FALSE;
  struct stat info {};
  if (lstat(name, &info) == 0 && S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return unlink(name) == 0 ? TRUE : FailForPath(name);
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
  if (!NamesGiven({existing, target})) return FALSE;
  struct stat info {};
  if (lstat(existing, &info) != 0) return FailForPath(existing);
  int result = (flags & MOVEFILE_REPLACE_EXISTING) != 0 ? rename(existing, target)
                                                        : renameat2(AT_FDCWD, existing, AT_FDCWD, target, RENAME_NOREPLACE);
  if (result == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Between file systems a file is copied and the original deleted.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0 && S_ISREG(info.st_mode)) {
    if (!CopyFileA(existing, target, (flags & MOVEFILE_REPLACE_EXISTING) == 0)) return FALSE;
    return DeleteFileA(existing);
  }
  return FailForPath(target);
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target) { return MoveFileExA(existing, target, MOVEFILE_COPY_ALLOWED); }

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (!NamesGiven({path})) return FALSE;
  if (mkdir(path, kNewFolderMode) == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (errno == ENOENT) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return FailForPath(path);
}

BOOL RemoveDirectoryA(LPCSTR path) {
  if (!NamesGiven({path})) return FALSE;
  if (rmdir(path) == 0) return TRUE;
  if (errno == ENOTDIR) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  return FailForPath(path);
}

DWORD GetFileAttributesA(LPCSTR name) {
  if (!NamesGiven({name})) return INVALID_FILE_ATTRIBUTES;
  struct stat info {};
  if (stat(name, &info) != 0) {
    platform::SetLastErrorForPath(name);
    return INVALID_FILE_ATTRIBUTES;
  }
  return platform::FileAttributesOf(info, name);
}
