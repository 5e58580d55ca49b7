/*
 * Copies one file to another name. CopyFileA first collects reasons to refuse, then opens either
 * the target itself, when it must not exist yet, or a temporary file in the target's folder. Fill
 * writes and syncs it, and in the second case a rename puts it in place. A failure after that open
 * removes the file being written.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "kernel/ErrnoMapping.h"
#include "platform/kernel.h"

namespace {
constexpr size_t kCopyChunk = 1 << 16;
constexpr mode_t kPermissionBits = 0777;

bool CopyContents(int from, int to) {
  char buffer[kCopyChunk];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // A write may take part of the chunk, so the rest is offered again from where it stopped.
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

// Copies into an open file: contents, times, then to disk.
bool Fill(int from, const struct stat& source, int to) {
  if (!CopyContents(from, to)) return false;
  struct timespec times[2] = {source.st_atim, source.st_mtim};
  // Set after the contents, because writing would change the modification time again. The result
  // is ignored: a copy with other times still counts.
  futimens(to, times);
  // The file was created for its owner alone; the source's permissions come last.
  return fchmod(to, source.st_mode & kPermissionBits) == 0 && fsync(to) == 0;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}
}  // namespace

// A copy over an existing file is written beside it and renamed over it, so
// a copy that fails half-way leaves the old file as it was.
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  if (existing == nullptr || target == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (existing[0] == '\0' || target[0] == '\0') return Fail(ERROR_PATH_NOT_FOUND);
  int from = open(existing, O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    platform::SetLastErrorForPath(existing);
    return FALSE;
  }
  struct stat source {};
  struct stat destination {};
  bool targetExists = stat(target, &destination) == 0;
  DWORD refusal = ERROR_SUCCESS;
  if (fstat(from, &source) != 0 || S_ISDIR(source.st_mode)) {
    refusal = ERROR_ACCESS_DENIED;
  } else if (targetExists && failIfExists) {
    refusal = ERROR_FILE_EXISTS;
  } else if (targetExists && destination.st_dev == source.st_dev && destination.st_ino == source.st_ino) {
    refusal = ERROR_SHARING_VIOLATION;
  } else if (targetExists && (S_ISDIR(destination.st_mode) || (destination.st_mode & S_IWUSR) == 0)) {
    refusal = ERROR_ACCESS_DENIED;
  }
  if (refusal != ERROR_SUCCESS) {
    close(from);
    return Fail(refusal);
  }
  std::string written = target;
  int to = -1;
  if (failIfExists) {
    to = open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  } else {
    // Kept in the target's folder because rename cannot cross file systems. mkostemp fills in the
    // X's in place, so written then holds the real name.
    written = FolderOf(target) + "/.corv-copy-XXXXXX";
    to = mkostemp(written.data(), O_CLOEXEC);
  }
  if (to < 0) {
    // close may overwrite errno.
    int error = errno;
    close(from);
    errno = error;
    if (error == EEXIST) return Fail(ERROR_FILE_EXISTS);
    platform::SetLastErrorForPath(target);
    return FALSE;
  }
  bool copied = Fill(from, source, to);
  int error = errno;
  close(from);
  // A delayed write error can first show up at close.
  if (close(to) != 0 && copied) {
    copied = false;
    error = errno;
  }
  if (copied && !failIfExists && rename(written.c_str(), target) != 0) {
    copied = false;
    error = errno;
  }
  if (!copied) {
    // With failIfExists this is the target, which the exclusive open proved to be this call's own.
    unlink(written.c_str());
    return Fail(platform::ErrorFromErrno(error));
  }
  return TRUE;
}
