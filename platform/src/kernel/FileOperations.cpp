/*
 * Deletes, moves and replaces files, makes and removes folders, and reads or sets attributes by
 * path. Each call checks its names with NamesGiven first, then makes the system call and turns
 * errno into the last error, with a few codes chosen by hand. Where a rename must survive a crash,
 * the file is synced before it and the folder afterwards.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <string>

#include "kernel/ErrnoMapping.h"
#include "kernel/FileAttributes.h"
#include "platform/kernel.h"

namespace {
constexpr mode_t kNewFolderMode = 0777;

// Sets the last error for the first bad name: a null pointer is a bad parameter, an empty string a
// missing path.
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

// Works for folders as well as files, since a read-only descriptor is enough for fsync.
bool SyncPath(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

std::string FolderOf(const char* path) {
  std::string text = path;
  size_t slash = text.find_last_of('/');
  // "a.txt" gives ".", "/a.txt" gives "/", and "/tmp/a.txt" gives "/tmp".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
}

// A rename is durable once the folder that holds the new name is synced.
BOOL SyncFolderOf(LPCSTR path) {
  if (SyncPath(FolderOf(path).c_str())) return TRUE;
  platform::SetLastErrorFromErrno();
  return FALSE;
}

}  // namespace

BOOL DeleteFileA(LPCSTR name) {
  if (!NamesGiven({name})) return FALSE;
  struct stat info {};
  // lstat does not follow links, so a link to a folder is deleted as a link, while a real folder
  // is refused.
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
  bool writeThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
  // Contents go to disk before the new name does; otherwise a crash could leave the name pointing
  // at incomplete data.
  if (writeThrough && S_ISREG(info.st_mode) && !SyncPath(existing)) return FailForPath(existing);
  // RENAME_NOREPLACE makes the test for an existing target part of the rename, so no file created
  // in between is overwritten.
  int result = (flags & MOVEFILE_REPLACE_EXISTING) != 0 ? rename(existing, target)
                                                        : renameat2(AT_FDCWD, existing, AT_FDCWD, target, RENAME_NOREPLACE);
  if (result == 0) return writeThrough ? SyncFolderOf(target) : TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Between file systems a file is copied and the original deleted.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0 && S_ISREG(info.st_mode)) {
    if (!CopyFileA(existing, target, (flags & MOVEFILE_REPLACE_EXISTING) == 0)) return FALSE;
    // Runs after a complete copy. If the delete fails, the call fails and both files remain.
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
  // For mkdir this means that a parent folder is missing.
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

BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) {
  if (!NamesGiven({name})) return FALSE;
  struct stat info {};
  if (stat(name, &info) != 0) return FailForPath(name);
  mode_t mode = info.st_mode & 07777;
  // Read-only is the owner's write bit alone: 0644 becomes 0444 and clearing the attribute gives
  // 0644 again. The other attribute bits are ignored.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? mode & ~S_IWUSR : mode | S_IWUSR;
  return chmod(name, mode) == 0 ? TRUE : FailForPath(name);
}

BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD, LPVOID, LPVOID) {
  if (backup != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!NamesGiven({replaced, replacement})) return FALSE;
  struct stat old {};
  if (stat(replaced, &old) != 0) return FailForPath(replaced);
  if (!S_ISREG(old.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A replacement that is a symbolic link is refused, as the mode change and sync would otherwise
  // reach the link's target.
  int fd = open(replacement, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return FailForPath(replacement);
  // The replacement takes over the old file's permissions and is synced while it still has its own
  // name, so the rename exposes a finished file.
  bool ready = fchmod(fd, old.st_mode & 07777) == 0 && fsync(fd) == 0;
  int error = errno;
  close(fd);
  if (!ready) {
    SetLastError(platform::ErrorFromErrno(error));
    return FALSE;
  }
  if (rename(replacement, replaced) != 0) return FailForPath(replaced);
  return SyncFolderOf(replaced);
}
