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
constexpr size_t kCopyChunk = 1 << 16;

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

bool CopyContents(int from, int to) {
  char buffer[kCopyChunk];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (put == 0) errno = ENOSPC;
        return false;
      }
      done += put;
    }
  }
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

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  if (!NamesGiven({existing, target})) return FALSE;
  int from = open(existing, O_RDONLY | O_CLOEXEC);
  if (from < 0) return FailForPath(existing);
  struct stat source {};
  struct stat destination {};
  if (fstat(from, &source) != 0 || S_ISDIR(source.st_mode)) {
    close(from);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Copying a file onto itself would truncate it before reading it.
  if (stat(target, &destination) == 0 && destination.st_dev == source.st_dev && destination.st_ino == source.st_ino) {
    close(from);
    SetLastError(failIfExists ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  int to = open(target, O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), source.st_mode & 0777);
  if (to < 0) {
    int error = errno;
    close(from);
    errno = error;
    if (error == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    return FailForPath(target);
  }
  bool copied = CopyContents(from, to);
  int error = errno;
  if (copied) {
    struct timespec times[2] = {source.st_atim, source.st_mtim};
    futimens(to, times);
  }
  close(from);
  if (close(to) != 0 && copied) {
    copied = false;
    error = errno;
  }
  if (!copied) {
    // A half-written copy is worse than none.
    unlink(target);
    SetLastError(platform::ErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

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
